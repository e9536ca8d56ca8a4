// What the install rules put where a desktop looks: the desktop entry that passes files as
// %F to the program, the document type by extension and by the token document files start
// with, and the icon; judged by xmllint, rsvg-convert and the shared-mime-info database
// where they are installed.
#include <gtest/gtest.h>

#include <string>

#include "document/chunk.h"
#include "document/document.h"
#include "document/file_head.h"
#include "foundation/buffer.h"
#include "foundation/string.h"
#include "tests/support/test_support.h"

namespace {

std::string stagedInstall() {
    static std::string root;
    if (root.empty()) {
        root = vexotest::scratchDir() + "/install";
        std::string output;
        int status = vexotest::runCommand("DESTDIR='" + root + "' cmake --install '" +
                                              std::string(VEXO_BINARY_DIR) +
                                              "' --prefix /usr 2>&1",
                                          &output);
        EXPECT_EQ(status, 0) << output;
    }
    return root + "/usr";
}

TEST(DesktopInstall, TheEntryOpensDocumentsInTheProgram) {
    std::string entry = vexotest::readFile(stagedInstall() + "/share/applications/vexograph.desktop");
    ASSERT_FALSE(entry.empty()) << "the desktop entry is installed";
    for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nName=Vexo Graph\n",
                             "\nExec=vexograph %F\n", "\nIcon=vexograph\n",
                             "\nMimeType=application/x-vexograph;\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    std::string program = stagedInstall() + "/bin/vexograph";
    EXPECT_EQ(vexotest::runCommand("test -x '" + program + "'"), 0) << "the program is installed";
}

TEST(DesktopInstall, TheDocumentTypeMatchesWhatTheProgramWrites) {
    ASSERT_TRUE(vexotest::haveTool("xmllint")) << "xmllint is missing (package libxml2-utils)";
    std::string types = stagedInstall() + "/share/mime/packages/vexograph.xml";
    EXPECT_EQ(vexotest::runCommand("xmllint --noout '" + types + "'"), 0);
    std::string text = vexotest::readFile(types);
    EXPECT_NE(text.find("<glob pattern=\"*.vexo\"/>"), std::string::npos);
    EXPECT_NE(text.find("value=\"DAVOROVAROVU\""), std::string::npos);
    // The token of the type is how every file the program writes starts.
    chunkModuleInit(16);
    Document* document = documentCreate(nullptr);
    OvBuffer* file = documentWriteHead(document);
    EXPECT_EQ(vexotest::bufferBytes(file).rfind("DAVOROVAROVU", 0), 0u);
    ovRelease(file);
    documentDestroy(document);
    chunkModuleShutdown();
    // With shared-mime-info at hand, its database finds the type by content alone.
    if (vexotest::haveTool("update-mime-database")) {
        std::string mime = stagedInstall() + "/share/mime";
        ASSERT_EQ(vexotest::runCommand("update-mime-database '" + mime + "' 2>&1"), 0);
        EXPECT_NE(vexotest::readFile(mime + "/magic").find("DAVOROVAROVU"), std::string::npos);
        EXPECT_NE(vexotest::readFile(mime + "/globs2").find("application/x-vexograph:*.vexo"),
                  std::string::npos);
    }
}

TEST(DesktopInstall, TheIconIsAPicture) {
    ASSERT_TRUE(vexotest::haveTool("rsvg-convert")) << "rsvg-convert is missing (librsvg2-bin)";
    std::string icon = stagedInstall() + "/share/icons/hicolor/scalable/apps/vexograph.svg";
    std::string png = vexotest::scratchDir() + "/icon.png";
    EXPECT_EQ(vexotest::runCommand("rsvg-convert -w 64 -h 64 '" + icon + "' -o '" + png + "'"), 0);
    EXPECT_EQ(vexotest::readFile(png).rfind("\x89PNG", 0), 0u);
}

} // namespace
