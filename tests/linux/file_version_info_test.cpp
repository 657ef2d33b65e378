/*
 * Checks how program files are described from desktop entries and Debian package data, and how
 * executables are found by name or process id. The fixture writes a small file tree and points the
 * lookup's roots into it, except for processes, which come from the real /proc. Two tests query
 * the resulting service, while the last one passes status text straight to the parser and needs no
 * files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/file_version_info.h"
#include "support/fixture_tree.h"

namespace {

// A machine in a folder: programs in bin/, desktop entries, dpkg's lists and status.
struct FileVersionFixture : ::testing::Test {
    // The service is built last, once the whole tree is written. The expected answers in both
    // fixture tests depend on the exact texts here.
    void SetUp() override {
        tree.write("bin/viewer", "#!/bin/sh\n");
        tree.write("bin/shell", "#!/bin/sh\n");
        tree.write("bin/plain", "#!/bin/sh\n");
        tree.write("bin/notexec", "");
        // bin/notexec is left out, so it gets no execute permission here and the path search has a
        // file to pass over.
        for (const char* f : {"bin/viewer", "bin/shell", "bin/plain"})
            ::chmod(tree.path(f).c_str(), 0755);
        std::filesystem::create_symlink(tree.path("bin/shell"), tree.path("bin/shell-link"));
        // The program stands behind env and an assignment in Exec, and Name[de] follows Name, so
        // neither the first word nor the last name is the right answer.
        tree.write("share/applications/viewer.desktop",
                   "[Desktop Entry]\nType=Application\nName=Document Viewer\nName[de]=Betrachter\n"
                   "Comment=Look at documents\nKeywords=Security;Spy;\nIcon=document-viewer\nExec=env A=1 "
                   "viewer %U\n");
        // The length 28 keeps the final NUL byte in the text; without it the string would end
        // before that byte. The quote in Exec is never closed either.
        tree.write("share/applications/sub/broken.desktop",
                   std::string("[Desktop Entry]\nExec=\"open\n\0", 28));
        tree.write("user/applications/plain.desktop",
                   "[Desktop Entry]\nName=Plain Tool\nTryExec=" + tree.path("bin/plain") + "\nExec=plain\n");
        // The longer path ending in x comes before the real one, and the list's name carries an
        // architecture that the expected product name lacks.
        tree.write("dpkg/info/shellpkg:amd64.list",
                   "/.\n/usr\n" + tree.path("bin/shell") + "x\n" + tree.path("bin/shell") + "\n");
        tree.write("dpkg/info/other.list", "/usr/share/doc/other\n");
        // The removed stanza comes first with version 0.1, so the expected 5.2-1 shows that it is
        // skipped.
        tree.write("dpkg/status",
                   "Package: shellpkg\nStatus: deinstall ok config-files\nVersion: 0.1\nDescription: old\n\n"
                   "Package: shellpkg\nStatus: install ok installed\nArchitecture: amd64\nVersion: 5.2-1\n"
                   "Description: a command shell for tests\n Longer text that is not shown.\n\n"
                   "Package: other\nStatus: install ok installed\nVersion: 1\nDescription: other\n");
        FileVersionRoots roots;
        roots.proc = "/proc";
        roots.dataDirs = {tree.path("user"), tree.path("share")};
        roots.dpkg = tree.path("dpkg");
        // The first folder is never made, so a search has to go on past it to bin.
        roots.path = tree.path("nothing") + ":" + tree.path("bin");
        info = makeLinuxFileVersionInfo(roots);
    }
    FixtureTree tree;
    std::unique_ptr<FileVersionInfo> info;
};

TEST_F(FileVersionFixture, DesktopEntriesThenDebianPackagesDescribeAFile) {
    const struct {
        std::string file, key, answer;
    } cases[] = {
        {tree.path("bin/viewer"), "FileDescription", "Look at documents"},
        {tree.path("bin/viewer"), "ProductName", "Document Viewer"},
        {tree.path("bin/viewer"), "FileVersion", ""},
        {tree.path("bin/viewer"), "Icon", "document-viewer"},
        {tree.path("bin/plain"), "Icon", ""},
        {tree.path("bin/shell"), "Icon", ""},      // a package names no icon
        {tree.path("bin/viewer"), "Keywords", ""}, // a desktop entry's keywords are never passed on
        {tree.path("bin/plain"), "ProductName", "Plain Tool"},
        {tree.path("bin/plain"), "FileDescription", ""},
        {tree.path("bin/shell"), "FileDescription", "a command shell for tests"},
        {tree.path("bin/shell"), "ProductName", "shellpkg"},
        {tree.path("bin/shell"), "FileVersion", "5.2-1"},
        {tree.path("bin/shell-link"), "ProductName", "shellpkg"}, // found through the link
        {tree.path("bin/notexec"), "ProductName", ""},
        {tree.path("bin/missing"), "ProductName", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(info->VersionString(c.file, c.key), c.answer) << c.file << " " << c.key;
}

TEST_F(FileVersionFixture, FindsFilesOfProcessesAndOnThePath) {
    EXPECT_EQ(info->SearchPath("viewer"), tree.path("bin/viewer"));
    EXPECT_EQ(info->SearchPath("notexec"), "");
    // Joined to bin this would reach an existing file, so the empty answer comes from the form of
    // the name.
    EXPECT_EQ(info->SearchPath("../bin/viewer"), "");
    EXPECT_EQ(info->SearchPath(""), "");
    char self[4096];
    // readlink adds no terminating NUL, so the string below is built from the returned length.
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    EXPECT_EQ(info->ProcessExecutable(::getpid()), std::string(self, size_t(n)));
    EXPECT_EQ(info->ProcessExecutable(0), "");
    EXPECT_EQ(info->ProcessExecutable(-5), "");
}

// The names a, ab and b overlap on purpose: a package must match by its whole name, and b, which
// only ends another name, finds nothing.
TEST(DpkgStatus, TakesTheInstalledStanzaFirstLine) {
    const std::string status =
        "Package: a\nStatus: install ok installed\nVersion: 2\nDescription: the a\n more\n\n"
        "Package: ab\nStatus: install ok installed\nDescription: not a\n";
    EXPECT_EQ(dpkgPackageInfo(status, "a").description, "the a");
    EXPECT_EQ(dpkgPackageInfo(status, "a").version, "2");
    EXPECT_EQ(dpkgPackageInfo(status, "ab").description, "not a");
    EXPECT_EQ(dpkgPackageInfo(status, "b").description, "");
}

} // namespace
