/*
 * Builds fonts from presets and from family names, then checks both the record (name, size, flags)
 * and the Qt font made for it, which must use an installed family even when the name asked for is
 * missing. A last test changes the application palette and checks that the system colours and the
 * appearance number follow it. The tests share one application object, created on first use by the
 * fixture, so a test that alters the palette has to put it back.
 */
#include "toolkit/font.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPalette>

#include "toolkit/qt/qt_native.h"
#include "toolkit/system_services.h"

namespace {

// Fonts need the font database, which needs an application object; the offscreen
// platform gives one without a display. Created once for the whole program.
void ensureApplication() {
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // have to be static rather than locals.
    static int argc = 1;
    static char name[] = "font_test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override { ensureApplication(); }
};

QString systemFamily() {
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

struct PresetCase {
    int32_t kind;
    int32_t sizePreset;
    const char* family; // null: the system family
    bool bold;
    double size; // 0: the system size
};

TEST_F(FontTest, PresetsGiveTheirFamilySizeAndWeight) {
    // Size presets 0, 2 and 3 stand for 11, 18 and 24, while 1 means the system size. The last row
    // is out of range on both values: kind -1 gives the same family as kind 7, and size 9 gives
    // the system size.
    const PresetCase cases[] = {
        {0, 1, nullptr, false, 0},          {1, 2, nullptr, true, 18},
        {0, 0, nullptr, false, 11},         {2, 0, "Courier", false, 11},
        {3, 3, "Palatino", false, 24},      {4, 1, "STIX Two Math", false, 0},
        {7, 2, "San Francisco", false, 18}, {-1, 9, "San Francisco", false, 0},
    };
    double systemSize = ovGetSystemFontSize();
    EXPECT_GE(systemSize, 6);
    EXPECT_LE(systemSize, 40);
    for (const PresetCase& c : cases) {
        std::string what =
            "kind " + std::to_string(c.kind) + " size " + std::to_string(c.sizePreset);
        OvFont* font = ovNewFontWithPreset(c.kind, c.sizePreset);
        QString expectedFamily = c.family ? QString(c.family) : systemFamily();
        EXPECT_EQ(QString::fromUtf8(ovGetStringUTF8Pointer(font->familyName)), expectedFamily)
            << what;
        double size = c.size ? c.size : systemSize;
        EXPECT_EQ(font->size, size) << what;
        // Comparing the whole flag word also shows that no flag besides bold is set.
        EXPECT_EQ(ovGetFontFlags(font), c.bold ? 1u : 0u) << what;
        const QFont* native = ovQtFontOf(font);
        ASSERT_NE(native, nullptr) << what << ": missing families are matched";
        // Qt pixel sizes are whole numbers, so a fractional system size is compared with its
        // fraction dropped.
        EXPECT_EQ(native->pixelSize(), static_cast<int>(size)) << what;
        EXPECT_EQ(native->bold(), c.bold) << what;
        // What Qt will draw with is an installed family.
        EXPECT_TRUE(QFontDatabase::hasFamily(QFontInfo(*native).family())) << what;
        ovRelease(font);
    }
}

TEST_F(FontTest, FamiliesKeepTheirNameAndStyleFlags) {
    OvFont* italic = ovNewFont("DejaVu Sans", OV_FONT_BOLD | OV_FONT_ITALIC, 12.4);
    const QFont* native = ovQtFontOf(italic);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->family(), QString("DejaVu Sans"));
    EXPECT_TRUE(native->italic());
    EXPECT_TRUE(native->bold());
    EXPECT_EQ(native->pixelSize(), 12);
    // The record keeps the exact size asked for; just the native font is cut to whole pixels, here
    // 12.4 to 12.
    EXPECT_EQ(italic->size, 12.4);

    // The system family takes the system font, which is never italic.
    std::string system = systemFamily().toStdString();
    OvFont* plain = ovNewFont(system.c_str(), OV_FONT_ITALIC, 0);
    ASSERT_NE(ovQtFontOf(plain), nullptr);
    EXPECT_FALSE(ovQtFontOf(plain)->italic());
    EXPECT_EQ(ovQtFontOf(plain)->pixelSize(), 1) << "sizes below one pixel are clamped";

    // The record and the native font differ here on purpose: familyName keeps the missing name,
    // while the Qt font carries an installed family.
    OvFont* fallback = ovNewFont("No Such Family Anywhere", 0, 13);
    ASSERT_NE(ovQtFontOf(fallback), nullptr);
    EXPECT_TRUE(QFontDatabase::hasFamily(ovQtFontOf(fallback)->family()));
    EXPECT_TRUE(ovEqualStringToUTF8CString(fallback->familyName, "No Such Family Anywhere", true));

    OvFont* def = ovNewDefaultFont();
    EXPECT_EQ(QString::fromUtf8(ovGetStringUTF8Pointer(def->familyName)), systemFamily());
    EXPECT_EQ(def->size, ovGetSystemFontSize());
    for (OvFont* f : {italic, plain, fallback, def})
        ovRelease(f);
    // The pool is counted by type, so this needs fonts made earlier in the program to be released
    // as well as these four.
    EXPECT_EQ(ovCountPooledRecords(&ovFontType), 0u);
}

TEST_F(FontTest, SystemColoursAndAppearanceFollowThePalette) {
    // The palette belongs to the shared application, so it is restored at the end. The checks in
    // between are EXPECTs, which do not leave the test early and so cannot skip the restore.
    QPalette saved = QGuiApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(0, 128, 255));
    QGuiApplication::setPalette(dark);
    EXPECT_EQ(ovGetSkinForCurrentAppearance(), 2u);
    OvColor label, accent;
    ovFillLabelColor(&label);
    ovFillAccentColor(&accent);
    EXPECT_NEAR(label.red, 230 / 255.f, 1e-3);
    EXPECT_NEAR(accent.green, 128 / 255.f, 1e-3);
    EXPECT_EQ(accent.alpha, 1.f);

    // Starting from the saved palette instead of the dark one keeps the dark text and highlight
    // out of the light case.
    QPalette light = saved;
    light.setColor(QPalette::Window, QColor(240, 240, 240));
    QGuiApplication::setPalette(light);
    EXPECT_EQ(ovGetSkinForCurrentAppearance(), 1u);
    QGuiApplication::setPalette(saved);
}

} // namespace
