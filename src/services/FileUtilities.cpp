/*
 * Turns caller paths into full paths for file operations, and game text into encrypted text and
 * back. Path calls first refuse an empty path, then go through FullPath, which checks a relative
 * path before joining it to the data folder. Both save calls end in SaveFileOtherThread, where the
 * parent folder is made and the file replaced. EncodeData and DecodeData touch no files: they take
 * a checked key from the settings and hand the text to Encryption.
 */
#include "services/FileUtilities.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/services/Services.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/DataRelativePath.h"
#include "services/Encryption.h"

namespace fs = std::filesystem;

namespace Tandrel::Utils {
namespace {

// A bare name such as "a.txt" has no parent part, so there is nothing to create. Folders that
// already exist are not an error.
void CreateParentOf(const fs::path& file) {
    if (file.has_parent_path()) fs::create_directories(file.parent_path());
}

}  // namespace

std::string FileUtilities::ENCYPT_GAME_KEY() {
    return hole::Services::Settings().Text("file_encryption_key");
}

// Counts bytes and compares plain ASCII ranges, so the answer does not depend on the locale and an
// accented letter fails. "abc123" passes; "abc-12" has the right length but fails on the hyphen.
bool FileUtilities::IsValidGameKey(std::string_view key) {
    if (key.size() != 6) return false;
    for (const char c : key) {
        const bool letterOrDigit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letterOrDigit) return false;
    }
    return true;
}

// Reads the setting anew on each call and throws before any cipher work starts.
std::string FileUtilities::CheckedGameKey() {
    std::string key = ENCYPT_GAME_KEY();
    if (!IsValidGameKey(key))
        throw std::runtime_error(
            "the build setting \"file_encryption_key\" is not six letters and digits; saved data cannot be "
            "encrypted or decrypted");
    return key;
}

std::string FileUtilities::GetWritableFolder() {
    return hole::DataFolder::Path().string();
}

std::string FileUtilities::GetWritablePath(std::string_view relativeFilePath) {
    std::string why;
    if (!hole::DataRelativePath::StaysInside(relativeFilePath, &why))
        throw std::invalid_argument("the path \"" + std::string(relativeFilePath) +
                                    "\" would leave the data folder: " + why);
    return GetWritableFolder() + "/" + std::string(relativeFilePath);
}

// Only the relative branch runs the StaysInside check and asks for the data folder.
std::string FileUtilities::FullPath(std::string_view filePath, bool isAbsolutePath) {
    return isAbsolutePath ? std::string(filePath) : GetWritablePath(filePath);
}

void FileUtilities::CreateDirectory(std::string_view folder) {
    fs::create_directories(GetWritablePath(folder));
}

std::optional<hole::Bytes> FileUtilities::LoadFile(std::string_view filePath, bool isAbsolutePath) {
    if (filePath.empty()) return std::nullopt;
    const fs::path path = FullPath(filePath, isAbsolutePath);
    if (!fs::is_regular_file(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw fs::filesystem_error("cannot open the file", path,
                                   std::make_error_code(std::errc::permission_denied));
    // The stream iterators copy raw bytes, white space included. An existing empty file gives an
    // engaged result with zero bytes, unlike the nothing of a missing file.
    return hole::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::vector<std::string>> FileUtilities::GetFiles(std::string_view directoryPath,
                                                                bool isAbsolutePath) {
    if (directoryPath.empty()) return std::nullopt;
    const fs::path folder = FullPath(directoryPath, isAbsolutePath);
    if (!fs::is_directory(folder)) return std::nullopt;
    std::vector<std::string> files;
    // The iterator does not enter subfolders and promises no order, so callers that need one must
    // sort.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    }
    return files;
}

bool FileUtilities::IsFileExist(std::string_view filePath, bool isAbsolutePath) {
    if (filePath.empty()) return false;
    const fs::path path = FullPath(filePath, isAbsolutePath);
    // The parent folder exists after this call even when the answer is false.
    CreateParentOf(path);
    return fs::exists(path);
}

std::optional<std::string> FileUtilities::SaveFile(const hole::Bytes& bytes, std::string_view filePath,
                                                   bool isAbsolutePath, bool /*isSaveResource*/) {
    if (filePath.empty()) return std::nullopt;
    return SaveFileOtherThread(bytes, FullPath(filePath, isAbsolutePath));
}

std::optional<std::string> FileUtilities::SaveFileOtherThread(const hole::Bytes& bytes,
                                                              std::string_view filePath) {
    if (filePath.empty()) return std::nullopt;
    const fs::path path{std::string(filePath)};
    CreateParentOf(path);
    hole::AtomicFile::Replace(path, bytes.data(), bytes.size());
    return path.string();
}

bool FileUtilities::DeleteFile(std::string_view filePath, bool isAbsolutePath) {
    if (filePath.empty()) return false;
    const fs::path path = FullPath(filePath, isAbsolutePath);
    // fs::remove would also delete an empty folder; this test keeps the call to files.
    if (!fs::is_regular_file(path)) return false;
    return fs::remove(path);
}

std::string FileUtilities::EncodeData(std::string_view rawText) {
    if (!IS_ENCYPT_GAME) return std::string(rawText);
    return Encryption::Encrypt(rawText, CheckedGameKey());
}

std::string FileUtilities::DecodeData(std::string_view encodeText) {
    if (!IS_ENCYPT_GAME) return std::string(encodeText);
    const std::string key = CheckedGameKey();
    // The flag tells a failed decryption from a saved empty text, since both give an empty string.
    // It is read right after Decrypt returns, so the callback must have run by then.
    bool ok = false;
    std::string plain = Encryption::Decrypt(encodeText, key, [&ok](bool success) { ok = success; });
    return ok ? plain : std::string(encodeText);
}

}  // namespace Tandrel::Utils
