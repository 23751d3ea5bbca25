/*
 * Checks the order in which a JVM is looked for: first the given Java home, then the JDK behind
 * the java on the path, then the JDK folder. The fixture builds its installations from empty
 * files, so the locator is judged by folder layout alone and no Java has to be installed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/services/JvmLocator.h"
#include "platform/storage/TempDataFolder.h"

namespace hole {
namespace {

namespace fs = std::filesystem;

// Fake JDK folders (a bin/java and, for a JDK, lib/server/libjvm.so) in a temporary folder.
class JvmLocatorTest : public ::testing::Test {
protected:
    // The name may contain a folder. "jvm/…" puts the JDK where Search() looks, while a plain name
    // such as "home" lies outside and can be found only through the Java home or the path.
    fs::path MakeJdk(const std::string& name, bool withLibrary = true) {
        const fs::path home = folder_.path() / name;
        fs::create_directories(home / "bin");
        std::ofstream(home / "bin" / "java") << "";
        if (withLibrary) {
            fs::create_directories(home / "lib" / "server");
            std::ofstream(home / "lib" / "server" / "libjvm.so") << "";
        }
        return home;
    }
    JvmSearch Search() const {
        JvmSearch search;
        search.jdkFolder = folder_.path() / "jvm";
        return search;
    }
    testsupport::TempDataFolder folder_;
};

TEST_F(JvmLocatorTest, JavaHomeComesFirst) {
    const fs::path home = MakeJdk("home");
    // This one could be found as well, so the result shows a preference and not just the only
    // choice.
    MakeJdk("jvm/java-17-openjdk-amd64");
    JvmSearch search = Search();
    search.javaHome = home.string();
    const JvmLocation found = JvmLocator::Locate(search);
    ASSERT_TRUE(found.Found()) << found.error;
    EXPECT_EQ(found.javaHome, home);
    EXPECT_EQ(found.library, home / "lib" / "server" / "libjvm.so");
}

TEST_F(JvmLocatorTest, ElseTheJdkBehindTheJavaOnThePathWithLinksFollowed) {
    const fs::path jdk = MakeJdk("jdk");
    fs::create_directories(folder_.path() / "usrbin");
    fs::create_symlink(jdk / "bin" / "java", folder_.path() / "usrbin" / "java");
    JvmSearch search = Search();
    // Neither a Java home that does not exist nor a missing folder on the path may end the search.
    search.javaHome = (folder_.path() / "missing").string();
    search.path = "/nonexistent:" + (folder_.path() / "usrbin").string();
    const JvmLocation found = JvmLocator::Locate(search);
    ASSERT_TRUE(found.Found()) << found.error;
    EXPECT_EQ(found.javaHome, fs::canonical(jdk));
}

TEST_F(JvmLocatorTest, ElseAJdkOfTheJdkFolderVersion17First) {
    // Version 11 is made first and 21 is the highest, so neither creation order nor the largest
    // number can explain why 17 is chosen.
    MakeJdk("jvm/java-11-openjdk-amd64");
    MakeJdk("jvm/java-21-openjdk-amd64");
    const fs::path seventeen = MakeJdk("jvm/java-17-openjdk-amd64");
    MakeJdk("jvm/java-8-jre", false);
    const JvmLocation found = JvmLocator::Locate(Search());
    ASSERT_TRUE(found.Found()) << found.error;
    EXPECT_EQ(found.javaHome, seventeen);
}

TEST_F(JvmLocatorTest, WithoutAnyJdkTheErrorSaysWhatWasTriedAndWhatToInstall) {
    const fs::path jre = MakeJdk("jre", false);
    JvmSearch search = Search();
    // This java is found on the path, but its home has no libjvm.so, hence "is not a JDK". The
    // folder "jvm" was never made, so the last step finds nothing either.
    search.path = (jre / "bin").string();
    const JvmLocation found = JvmLocator::Locate(search);
    EXPECT_FALSE(found.Found());
    EXPECT_NE(found.error.find("JAVA_HOME is not set"), std::string::npos) << found.error;
    EXPECT_NE(found.error.find("is not a JDK"), std::string::npos) << found.error;
    EXPECT_NE(found.error.find("OpenJDK 17"), std::string::npos) << found.error;
}

}  // namespace
}  // namespace hole
