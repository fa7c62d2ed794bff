/*
 * Checks the menu label helpers. display_label drops each single '&' mnemonic marker and turns
 * '&&' into '&'. underscore_mnemonics turns a marker into GTK's '_' and doubles literal
 * underscores. escape_mnemonics gives text that display_label shows unchanged.
 */
#include <gtest/gtest.h>

#include "vinca/menu_label.hpp"

namespace {

struct LabelCase {
    const char* stored;
    const char* shown;
    const char* gtk;
};

TEST(MenuLabel, MnemonicMarkersAreRemovedForDisplayAndTranslatedForGtk)
{
    // Worked case: in "&_x" the marker applies to the underscore, so GTK gets "_" for the marker
    // and "__" for the literal underscore, which gives "___x".
    const LabelCase cases[] = {
        {"C&lose Window", "Close Window", "C_lose Window"},
        {"Select &All", "Select All", "Select _All"},
        {"&Copy", "Copy", "_Copy"},
        {"Rock && Roll", "Rock & Roll", "Rock & Roll"},
        {"A&&&B", "A&B", "A&_B"},
        {"snake_case", "snake_case", "snake__case"},
        {"&_x", "_x", "___x"},
        {"Trailing&", "Trailing", "Trailing"},
        {"", "", ""},
        {"Zoom", "Zoom", "Zoom"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(vinca::display_label(c.stored), c.shown);
        EXPECT_EQ(vinca::underscore_mnemonics(c.stored), c.gtk);
    }
}

TEST(MenuLabel, EscapedTextShowsAsWritten)
{
    for (const char* text : {"Lumora", "R&D", "&&", "a & b &", ""}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(vinca::display_label(vinca::escape_mnemonics(text)), text);
    }
}

} // namespace
