/*
 * Lays out the statistics popup: nine rows of a label and a number from the top down, and under
 * them a bar chart of the recent rounds. The numbers start at "0" and the bars at no height; the
 * builder hands their texts and images to StatsDialog through its fields. Positions are worked out
 * from the constants below, so rows and chart have to be moved together.
 */
#include "ui/scenes/StatsScreen.h"

#include <string>

#include "data/PlayStats.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"
#include "ui/dialogs/StatsDialog.h"
#include "ui/scenes/DialogParts.h"
#include "ui/widgets/NodeBuilders.h"
#include "ui/widgets/Palette.h"

namespace tabby {

namespace {

constexpr Vec2 PANEL_SIZE{DIALOG_WIDTH, 1560};
constexpr float FIRST_ROW = 540;
// Rows are 80 high, so 4 stays between them. The ninth, index 8, lies at 540 - 8 * 84 = -132 and
// ends at -172; the chart's title begins at -192, so a tenth row would run into it.
constexpr float ROW_PITCH = 84;
constexpr float CHART_Y = -470;
constexpr Vec2 CHART_SIZE{700, 340};
constexpr float BAR_PITCH = CHART_SIZE.x / static_cast<float>(PlayStats::RECENT_ROUNDS);

// A label on the left and its number on the right; returns the number.
Text* AddStatRow(Node* panel, const char* name, int index, const char* label) {
    float y = FIRST_ROW - ROW_PITCH * static_cast<float>(index);
    Node* row = AddCentred(panel, name, {0, y}, {740, 80});
    AddLabel(AddCentred(row, "Label", {-100, 0}, {540, 76}), LocalizedUtil::ToLocalized(label), 42,
             Palette::INK, TextAnchor::MiddleLeft);
    return AddLabel(AddCentred(row, "Value", {275, 0}, {190, 76}), "0", 44, Palette::INK,
                    TextAnchor::MiddleRight);
}

void BuildChart(Node* panel, StatsDialog* dialog) {
    AddInk(panel, "ChartTitle", {0, CHART_Y + CHART_SIZE.y / 2 + 70}, {740, 76},
           LocalizedUtil::ToLocalized("stat_recent"), 44);
    Node* chart = AddCentred(panel, "Chart", {0, CHART_Y}, CHART_SIZE);
    AddDecor(chart, "", Image::Type::Simple, Palette::BOARD);
    // A bar of this height, 270, reaches from -160 to 110 and stays clear of the "Top" label,
    // which begins at 128.
    dialog->chartHeight = CHART_SIZE.y - 70;
    for (size_t i = 0; i < PlayStats::RECENT_ROUNDS; ++i) {
        // The middle of slot i, counted from the chart's left edge at -350: the first bar stands
        // half a pitch in from the left, the last half a pitch in from the right. bars[0] is the
        // leftmost.
        float x = (static_cast<float>(i) + 0.5f) * BAR_PITCH - CHART_SIZE.x / 2;
        Node* bar = AddCentred(chart, "Bar" + std::to_string(i + 1), {x, -CHART_SIZE.y / 2 + 10},
                               {BAR_PITCH - 18, 0});
        // With the pivot on the lower edge a bar grows upwards from its foot when it gets a
        // height.
        bar->SetPivot({0.5f, 0});
        dialog->bars.push_back(AddDecor(bar, "", Image::Type::Simple, Palette::BUTTON_ORANGE));
    }
    dialog->chartTop = AddLabel(AddCentred(chart, "Top", {-200, CHART_SIZE.y / 2 - 22}, {280, 40}),
                                "", 30, Palette::PANEL, TextAnchor::MiddleLeft);
    dialog->noRounds = AddCentred(chart, "NoRounds", {0, 0}, {660, 200});
    AddLabel(dialog->noRounds, LocalizedUtil::ToLocalized("stat_no_rounds"), 40, Palette::PANEL);
}

}  // namespace

StatsDialog* BuildStatsPopup(Node* canvas) {
    Node* panel = AddPopupPanel(canvas, "Stats", "StatsDialog", PANEL_SIZE);
    auto* dialog = panel->AddComponent<StatsDialog>();
    AddInk(panel, "Title", {0, 670}, {600, 100}, LocalizedUtil::ToLocalized("statistics"), 64);
    HideOnClick(AddCloseButton(panel), panel);
    dialog->rounds = AddStatRow(panel, "Rounds", 0, "stat_rounds");
    dialog->best = AddStatRow(panel, "Best", 1, "stat_best");
    dialog->average = AddStatRow(panel, "Average", 2, "stat_average");
    dialog->level = AddStatRow(panel, "Level", 3, "stat_level");
    dialog->rows = AddStatRow(panel, "Rows", 4, "stat_rows");
    dialog->combo = AddStatRow(panel, "Combo", 5, "stat_combo");
    dialog->tools = AddStatRow(panel, "Tools", 6, "stat_tools");
    dialog->gemsEarned = AddStatRow(panel, "GemsEarned", 7, "stat_gems_earned");
    dialog->gemsSpent = AddStatRow(panel, "GemsSpent", 8, "stat_gems_spent");
    BuildChart(panel, dialog);
    return dialog;
}

}  // namespace tabby
