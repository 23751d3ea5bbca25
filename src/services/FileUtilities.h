#pragma once
// FileUtilities: files in the app's persistent data folder, and saved text in its encrypted form.
//
// A relative path is taken below the data folder and must stay inside it: a root, a drive or a ".."
// that climbs out is refused with std::invalid_argument and nothing is touched. An absolute path is
// used as it is (the caller's choice). Failures of the file system (no permission, disk full) are
// not caught: they reach the caller as std::filesystem::filesystem_error. Saving replaces a file
// atomically (platform/storage/AtomicFile): a crash leaves the old content or the new one, whole.
//
// The relative forms ask the engine for the data folder and belong on the main thread;
// SaveFileOtherThread takes an absolute path and may run on any thread.
//
// The key of EncodeData/DecodeData is the build setting "file_encryption_key" (config/services.json,
// or the file HOLE_SERVICES_CONFIG names): six letters and digits. A key of another form makes both
// throw std::runtime_error; they never fall back to plain text for it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/Bytes.h"

namespace Tandrel::Utils {

class FileUtilities {
public:
    // Whether EncodeData and DecodeData encrypt and decrypt.
    static inline bool IS_ENCYPT_GAME = true;
    // The key text of EncodeData and DecodeData, from the build settings (not checked here).
    static std::string ENCYPT_GAME_KEY();
    // Whether `key` has the form of the file key: six ASCII letters and digits.
    static bool IsValidGameKey(std::string_view key);

    static std::string GetWritableFolder();
    // The folder, "/" and `relativeFilePath`.
    static std::string GetWritablePath(std::string_view relativeFilePath);
    // Creates `folder` below the data folder if it does not exist.
    static void CreateDirectory(std::string_view folder);

    // The whole file; nothing for an empty path or a missing file.
    static std::optional<hole::Bytes> LoadFile(std::string_view filePath, bool isAbsolutePath = false);
    // The full paths of the files directly in the folder; nothing for an empty path or a missing folder.
    static std::optional<std::vector<std::string>> GetFiles(std::string_view directoryPath,
                                                            bool isAbsolutePath = false);
    // False for an empty path; otherwise creates the parent folder if missing, then whether the file exists.
    static bool IsFileExist(std::string_view filePath, bool isAbsolutePath = false);
    // Writes `bytes` as the whole file (parent folder created) and returns its full path; nothing for an
    // empty path. `isSaveResource` has no effect.
    static std::optional<std::string> SaveFile(const hole::Bytes& bytes, std::string_view filePath,
                                               bool isAbsolutePath = false, bool isSaveResource = false);
    // SaveFile with an absolute path, without asking the engine for anything.
    static std::optional<std::string> SaveFileOtherThread(const hole::Bytes& bytes,
                                                          std::string_view filePath);
    // False for an empty path or a missing file; otherwise deletes it and returns true.
    static bool DeleteFile(std::string_view filePath, bool isAbsolutePath = false);

    // Encrypted with the game key while IS_ENCYPT_GAME, else unchanged.
    static std::string EncodeData(std::string_view rawText);
    // Decrypted with the game key while IS_ENCYPT_GAME; text that does not decrypt (plain, never
    // encrypted data) comes back unchanged.
    static std::string DecodeData(std::string_view encodeText);

private:
    static std::string FullPath(std::string_view filePath, bool isAbsolutePath);
    static std::string CheckedGameKey();
};

}  // namespace Tandrel::Utils
