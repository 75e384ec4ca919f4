// Which events fire when code or the user changes a control, and that nothing else does.
#include <gtest/gtest.h>

#include <functional>

#include "event_log.h"
#include "platform/ui/ui.h"

namespace {

// Creates a control of type T, passing the form that holds parent to its constructor, then names
// it for the event log and attaches it to parent. The tests delete these controls themselves only
// where the deletion is what they check.
template <class T>
T* Make(TWinControl* parent, const char* name) {
    auto* c = new T(parent->ParentForm());
    c->SetName(name);
    c->SetParent(parent);
    return c;
}

// A fresh form with one control of each kind inside a group box, set to a known start: the edit
// reads "4000", the combo and radio have item 0 chosen, the check box is clear and the list has
// two unticked entries. Every case builds its own Window, so no case sees another's events or
// state.
struct Window {
    ui::ApplicationScope scope;
    // Stays null until CreateForm fills it in through its reference argument.
    TForm* form = nullptr;
    TGroupBox* group;
    TEdit* edit;
    TCheckBox* check;
    TComboBox* combo;
    TRadioGroup* radio;
    TCheckListBox* list;
    TButton* button;
    EventLog log;

    Window() {
        scope.Headless().SetEcho(false);
        Application->CreateForm(form);
        form->SetName("Form");
        group = Make<TGroupBox>(form, "Group");
        edit = Make<TEdit>(group, "Edit");
        check = Make<TCheckBox>(group, "Check");
        combo = Make<TComboBox>(group, "Combo");
        radio = Make<TRadioGroup>(group, "Radio");
        list = Make<TCheckListBox>(group, "List");
        button = Make<TButton>(group, "Button");
        // The start state is set before the log starts watching, so none of these setup changes
        // shows up in any case's expected events.
        edit->SetText("4000");
        combo->SetStyle(csDropDownList);
        combo->Items().Assign({"Diagonal", "Chevron", "Other"});
        combo->SetItemIndex(0);
        radio->Items().Assign({"Left", "Mid.", "Right"});
        radio->SetItemIndex(0);
        list->Items().Assign({"1", "2"});
        // The form itself is not watched here. Entries read as the control's name, a dot and the
        // event, with any arguments in brackets, for instance "Edit.OnChange(5000)".
        for (TControl* c : std::initializer_list<TControl*>{group, edit, check, combo, radio, list, button})
            log.Watch(c);
    }
};

// One parameterised case: a label printed on failure, the action run on a fresh Window, and the
// exact ordered list of log entries it must produce. An empty list means no event at all.
struct Case {
    const char* what;
    std::function<void(Window&)> act;
    std::vector<std::string> fired;
};

class FiringRules : public ::testing::TestWithParam<Case> {};

// Take returns the entries in order and empties the log, and the whole vector is compared, so an
// extra, missing or reordered event fails the case.
TEST_P(FiringRules, FireExactlyTheseEvents) {
    Window w;
    GetParam().act(w);
    EXPECT_EQ(w.log.Take(), GetParam().fired) << GetParam().what;
}

// Changes made through setters. Both suites name their cases by index, so a failing case is found
// by its position in its list, counting from 0.
INSTANTIATE_TEST_SUITE_P(
    FromCode, FiringRules,
    ::testing::Values(
        Case{"new text fires OnChange", [](Window& w) { w.edit->SetText("5000"); }, {"Edit.OnChange(5000)"}},
        Case{"the same text is no change", [](Window& w) { w.edit->SetText("4000"); }, {}},
        Case{"emptying is a change", [](Window& w) { w.edit->SetText(""); }, {"Edit.OnChange()"}},
        Case{"checking fires OnClick", [](Window& w) { w.check->SetChecked(true); }, {"Check.OnClick"}},
        Case{"checking twice fires once",
             [](Window& w) {
                 // The second call finds the box already checked, so only the first counts as a
                 // change and fires OnClick.
                 w.check->SetChecked(true);
                 w.check->SetChecked(true);
             },
             {"Check.OnClick"}},
        Case{"clearing a clear box fires nothing", [](Window& w) { w.check->SetChecked(false); }, {}},
        Case{"the silent set fires nothing",
             [](Window& w) {
                 // Sets the state without OnClick; the check below shows that the value still
                 // changed.
                 w.check->SetCheckedSilent(true);
                 EXPECT_TRUE(w.check->Checked());
             },
             {}},
        Case{"choosing a combo item fires nothing", [](Window& w) { w.combo->SetItemIndex(2); }, {}},
        Case{"a radio item from code fires OnClick", [](Window& w) { w.radio->SetItemIndex(2); }, {"Radio.OnClick"}},
        Case{"the chosen radio item again fires nothing", [](Window& w) { w.radio->SetItemIndex(0); }, {}},
        Case{"no radio item fires nothing", [](Window& w) { w.radio->SetItemIndex(-1); }, {}},
        Case{"clearing radio items fires nothing", [](Window& w) { w.radio->Items().Clear(); }, {}},
        Case{"a refilled radio with item 0 chosen again fires OnClick",
             [](Window& w) {
                 // Clearing leaves no item chosen, so choosing item 0 after the refill is a real
                 // change from nothing chosen and fires, unlike choosing item 0 on the untouched
                 // radio.
                 w.radio->Items().Clear();
                 w.radio->Items().Assign({"Left", "Right"});
                 w.radio->SetItemIndex(0);
             },
             {"Radio.OnClick"}},
        Case{"ticking a list entry fires nothing", [](Window& w) { w.list->SetChecked(1, true); }, {}}),
    [](const auto& info) { return std::to_string(info.index); });

// Changes made through the simulated user input of ui. Key codes are logged as numbers: 53 for
// '5', 13 for Enter, 8 for backspace, 32 for space, 40 and 38 for the down and up arrows. Typing
// "5" into "4000" appends it, giving "40005".
INSTANTIATE_TEST_SUITE_P(
    FromUser, FiringRules,
    ::testing::Values(
        Case{"typing: key press first, then the change, per key",
             [](Window& w) { ui::UserTypeText(w.edit, "5"); },
             {"Edit.OnKeyPress(53)", "Edit.OnChange(40005)"}},
        Case{"Enter reaches OnKeyPress and changes nothing",
             [](Window& w) { ui::UserPressEnter(w.edit); },
             {"Edit.OnKeyPress(13)"}},
        Case{"backspace removes the last character",
             [](Window& w) { ui::UserKeyPress(w.edit, '\b'); },
             {"Edit.OnKeyPress(8)", "Edit.OnChange(400)"}},
        Case{"a click on a check box toggles it once",
             [](Window& w) {
                 // One click takes the box from clear to checked and raises exactly one OnClick.
                 ui::UserClick(w.check);
                 EXPECT_TRUE(w.check->Checked());
             },
             {"Check.OnClick"}},
        Case{"space toggles a check box",
             [](Window& w) { ui::UserKeyPress(w.check, ' '); },
             {"Check.OnKeyPress(32)", "Check.OnClick"}},
        Case{"choosing another combo item: click, then change",
             [](Window& w) { ui::UserChooseItem(w.combo, 1); },
             {"Combo.OnClick", "Combo.OnChange(1)"}},
        Case{"choosing the chosen combo item fires nothing", [](Window& w) { ui::UserChooseItem(w.combo, 0); }, {}},
        Case{"arrow down moves the combo choice",
             [](Window& w) { ui::UserKeyDown(w.combo, VK_DOWN); },
             {"Combo.OnKeyDown(40)", "Combo.OnClick", "Combo.OnChange(1)"}},
        Case{"arrow up at the first item only reports the key",
             [](Window& w) { ui::UserKeyDown(w.combo, VK_UP); },
             {"Combo.OnKeyDown(38)"}},
        Case{"choosing a radio item", [](Window& w) { ui::UserChooseItem(w.radio, 1); }, {"Radio.OnClick"}},
        Case{"Enter presses a button",
             [](Window& w) { ui::UserPressEnter(w.button); },
             {"Button.OnKeyPress(13)", "Button.OnClick"}},
        Case{"a double click is a click and then a double click",
             [](Window& w) { ui::UserDoubleClick(w.list); },
             {"List.OnClick", "List.OnDblClick"}},
        Case{"mouse events carry their position",
             [](Window& w) {
                 // The log keeps only the position of each mouse event, so (3,4) and (5,6) must
                 // come through unchanged.
                 ui::UserMouseEnter(w.group);
                 ui::UserMouseMove(w.group, 0, 3, 4);
                 ui::UserMouseUp(w.group, mbLeft, 0, 5, 6);
                 ui::UserMouseLeave(w.group);
             },
             {"Group.OnMouseEnter", "Group.OnMouseMove(3,4)", "Group.OnMouseUp(5,6)", "Group.OnMouseLeave"}},
        Case{"a disabled container makes its children inert",
             [](Window& w) {
                 // Only the group is disabled. The children keep their own enabled flag, yet none
                 // of them takes input.
                 w.group->SetEnabled(false);
                 ui::UserTypeText(w.edit, "1");
                 ui::UserClick(w.check);
                 ui::UserChooseItem(w.combo, 2);
                 ui::UserMouseEnter(w.group);
                 // The values are unchanged, which shows that the inputs were dropped and not
                 // merely kept silent.
                 EXPECT_EQ(w.edit->Text(), "4000");
                 EXPECT_EQ(w.combo->ItemIndex(), 0);
             },
             {}},
        Case{"a hidden control takes no input",
             [](Window& w) {
                 // With the button hidden, the click lands nowhere, so neither OnClick nor any
                 // other event is logged.
                 w.button->Hide();
                 ui::UserClick(w.button);
             },
             {}},
        Case{"an open box holds every input; once it is closed the form takes input again",
             [](Window& w) {
                 // The callback runs while ShowMessage's box is open, so every input inside it
                 // meets the open box. It must be set before ShowMessage is called.
                 w.scope.Headless().SetWhileBoxOpen([&w](const ui::HeadlessBackend::Box&) {
                     ui::UserFocus(w.button);
                     ui::UserPressEnter(w.button);
                     ui::UserClick(w.button);
                     ui::UserTypeText(w.edit, "1");
                     ui::UserEditText(w.edit, "9");
                     // While the box is open, even the edit's key filter passes nothing and
                     // returns 0.
                     EXPECT_EQ(ui::FilterKeyPress(w.edit, '7'), 0);
                     ui::UserClick(w.check);
                     ui::UserChooseItem(w.combo, 2);
                     ui::UserKeyDown(w.combo, VK_DOWN);
                     ui::UserChooseItem(w.radio, 2);
                     ui::UserDoubleClick(w.list);
                     ui::UserMouseEnter(w.group);
                     ui::UserPointAt(w.form, 5, 5);
                     // Tab finds no control to focus while the box holds the input.
                     EXPECT_EQ(ui::UserTab(w.form), nullptr);
                 });
                 ShowMessage("Hcol is allowable between 2000mm and 20000mm");
                 // Cleared at once so that no later box in this case replays the inputs.
                 w.scope.Headless().SetWhileBoxOpen({});
                 EXPECT_EQ(w.edit->Text(), "4000");
                 EXPECT_FALSE(w.check->Checked());
                 EXPECT_EQ(w.combo->ItemIndex(), 0);
                 EXPECT_EQ(w.radio->ItemIndex(), 0);
                 // UserFocus and the pointer moves made inside the box left neither focus nor
                 // hover behind.
                 EXPECT_EQ(w.form->ActiveControl(), nullptr);
                 EXPECT_EQ(w.form->Hovered(), nullptr);
                 // The only logged events of the case come from this press, made after the box
                 // closed; its two entries show that the form takes input again.
                 ui::UserPressEnter(w.button);
             },
             {"Button.OnKeyPress(13)", "Button.OnClick"}}),
    [](const auto& info) { return std::to_string(info.index); });

// A combo index outside 0..Count-1 gives no choice, whereas the radio group clamps: with three
// items, 3 and -5 both read back as -1 with empty text, while 1 reads "b".
TEST(ComboBox, IndexOutsideTheItemsOrClearedItemsGiveNoChoice) {
    struct IndexCase {
        int set;
        int expected;
        const char* text;
    };
    ui::ApplicationScope scope;
    TComboBox combo(nullptr);
    combo.SetStyle(csDropDownList);
    combo.Items().Assign({"a", "b", "c"});
    for (const IndexCase& c : {IndexCase{1, 1, "b"}, IndexCase{3, -1, ""}, IndexCase{-5, -1, ""}, IndexCase{2, 2, "c"},
                               IndexCase{-1, -1, ""}}) {
        combo.SetItemIndex(c.set);
        EXPECT_EQ(combo.ItemIndex(), c.expected) << c.set;
        EXPECT_EQ(combo.Text(), c.text) << c.set;
    }
    // With "c" chosen at 2, deleting "a" shifts it to index 1 and it stays chosen. Deleting index
    // 1 then removes the chosen item itself, leaving -1.
    combo.SetItemIndex(2);
    combo.Items().Delete(0);
    EXPECT_EQ(combo.ItemIndex(), 1) << "the chosen item keeps its choice when an earlier one goes";
    combo.Items().Delete(1);
    EXPECT_EQ(combo.ItemIndex(), -1) << "deleting the chosen item";
    // An item inserted at or before the chosen one moves the choice along with it.
    for (const IndexCase& c : {IndexCase{0, 2, "b"}, IndexCase{1, 2, "b"}, IndexCase{2, 1, "b"}}) {
        // Each case starts again from a, b, c with "b" at 1. Inserting "x" at 0 or 1 pushes "b" to
        // 2, while inserting at 2 lands after it and leaves the choice at 1. The text stays "b" in
        // all three.
        combo.Items().Assign({"a", "b", "c"});
        combo.SetItemIndex(1);
        combo.Items().Insert(c.set, "x");
        EXPECT_EQ(combo.ItemIndex(), c.expected) << "inserted at " << c.set;
        EXPECT_EQ(combo.Text(), c.text) << "inserted at " << c.set;
    }
    combo.SetItemIndex(0);
    // Clearing the items drops the choice and the text together.
    combo.Items().Clear();
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(combo.Text(), "");
}

// With OnSelect bound, OnSelect follows OnClick on every pick from the list, the item already
// chosen included, and no OnChange is logged. Choices made from code, an index past the end and an
// arrow that cannot move fire neither.
TEST(ComboBox, OnSelectFiresOnEveryPickFromTheListInPlaceOfOnChange) {
    struct PickCase {
        const char* what;
        bool bind_select;
        std::function<void(TComboBox*)> act;
        std::vector<std::string> fired;
        int index_after;
    };
    const std::vector<PickCase> cases = {
        {"the item already chosen, picked from the list", true, [](TComboBox* c) { ui::UserChooseItem(c, 0); },
         {"Combo.OnClick", "Combo.OnSelect(0)"}, 0},
        {"another item from the list", true, [](TComboBox* c) { ui::UserChooseItem(c, 2); },
         {"Combo.OnClick", "Combo.OnSelect(2)"}, 2},
        {"an arrow key that moves", true, [](TComboBox* c) { ui::UserKeyDown(c, VK_DOWN); },
         {"Combo.OnKeyDown(40)", "Combo.OnClick", "Combo.OnSelect(1)"}, 1},
        {"an arrow key at the first item picks nothing", true, [](TComboBox* c) { ui::UserKeyDown(c, VK_UP); },
         {"Combo.OnKeyDown(38)"}, 0},
        {"an index outside the list", true, [](TComboBox* c) { ui::UserChooseItem(c, 3); }, {}, 0},
        {"from code", true, [](TComboBox* c) { c->SetItemIndex(1); }, {}, 1},
        {"without OnSelect the chosen item again is no change", false,
         [](TComboBox* c) { ui::UserChooseItem(c, 0); }, {}, 0},
    };
    for (const PickCase& c : cases) {
        // A fresh window per case, so a handler bound in one case does not carry over to the next.
        Window w;
        if (c.bind_select)
            w.combo->OnSelect = [&w](TObject*) {
                w.log.Add("Combo.OnSelect(" + std::to_string(w.combo->ItemIndex()) + ")");
            };
        c.act(w.combo);
        EXPECT_EQ(w.log.Take(), c.fired) << c.what;
        EXPECT_EQ(w.combo->ItemIndex(), c.index_after) << c.what;
    }
}

// A column group as the main window has them: a narrow selector beside a depth edit in
// a group inside another group, a caption label under a button, and an edit that sticks
// out of its group. Positions in the form's client area are noted beside the steps.
struct PointerWindow {
    ui::ApplicationScope scope;
    TForm* form = nullptr;
    TGroupBox *columns, *left;
    TEdit *depth, *beyond;
    TComboBox* selector;
    TLabel* caption;
    TButton* over;
    EventLog log;

    PointerWindow() {
        scope.Headless().SetEcho(false);
        Application->CreateForm(form);
        form->SetName("Form");
        // The client area is 400 by 300. Points with x below 0 or at 400 and beyond are off the
        // form, as the checks at the end of the first pointer test show.
        form->SetClientWidth(400);
        form->SetClientHeight(300);
        columns = Make<TGroupBox>(form, "Columns");
        // Bounds are left, top, width and height relative to the parent, so in form coordinates
        // Columns spans x 10 to 310 and y 10 to 110.
        columns->SetBounds(10, 10, 300, 100);
        left = Make<TGroupBox>(columns, "Left");
        // In form coordinates Left spans x 16 to 166 and y 30 to 86.
        left->SetBounds(6, 20, 150, 56);
        depth = Make<TEdit>(left, "Depth");
        // Depth spans x 68 to 132 and y 54 to 76 in form coordinates.
        depth->SetBounds(52, 24, 64, 22);
        selector = Make<TComboBox>(left, "Selector");
        // Selector spans x 136 to 160 and y 54 to 76 in form coordinates.
        selector->SetBounds(120, 24, 24, 22);
        over = Make<TButton>(columns, "Over");
        // Over spans x 210 to 260 and y 40 to 60 in form coordinates.
        over->SetBounds(200, 30, 50, 20);
        caption = Make<TLabel>(columns, "Caption");  // later, yet drawn behind the button
        // Caption spans x 170 to 270 and y 30 to 60, so it overlaps Over at (215, 45).
        caption->SetBounds(160, 20, 100, 30);
        beyond = Make<TEdit>(columns, "Beyond");
        // Beyond spans x 300 to 350 and y 15 to 35, running 40 pixels past Columns' right edge at
        // 310. At (315, 20) the point falls outside its group, and the form gets the hover.
        beyond->SetBounds(290, 5, 50, 20);
        for (TControl* c : std::initializer_list<TControl*>{form, columns, left, depth, selector, over, caption, beyond})
            log.Watch(c);
    }
};

// Only the deepest control under the point is entered, and a container is left when the pointer
// moves onto one of its children.
TEST(Pointer, EnterAndLeaveGoToTheControlUnderThePointerOnly) {
    PointerWindow w;
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> fired;
    };
    // Builds a step action that points at the form client coordinates (x, y), copying both into
    // the closure.
    auto at = [&w](int x, int y) { return [&w, x, y] { ui::UserPointAt(w.form, x, y); }; };
    const std::vector<Step> steps = {
        {"onto the inner group's free area", at(20, 80), {"Left.OnMouseEnter"}},
        {"on to the selector: the group is left", at(140, 60), {"Left.OnMouseLeave", "Selector.OnMouseEnter"}},
        {"within the selector", at(150, 70), {}},
        {"back to the group's free area: entered again", at(20, 80),
         {"Selector.OnMouseLeave", "Left.OnMouseEnter"}},
        {"to the outer group's free area", at(12, 105), {"Left.OnMouseLeave", "Columns.OnMouseEnter"}},
        {"out of the form", [&w] { ui::UserPointerLeft(w.form); }, {"Columns.OnMouseLeave"}},
        {"one jump from outside onto the selector: no group hears of it", at(140, 60),
         {"Selector.OnMouseEnter"}},
        {"the selector widened over the edit is in front of it",
         [&w] {
             // The widened selector spans x 26 to 162 in form coordinates and covers Depth. (80,
             // 60) lies in both, and the selector keeps the hover, so nothing fires.
             w.selector->SetBounds(10, 24, 136, 22);
             ui::UserPointAt(w.form, 80, 60);
         },
         {}},
        {"a button over a label", at(215, 45), {"Selector.OnMouseLeave", "Over.OnMouseEnter"}},
        {"the label beside it", at(175, 35), {"Over.OnMouseLeave", "Caption.OnMouseEnter"}},
        {"an edit sticking out, inside its group", at(305, 20), {"Caption.OnMouseLeave", "Beyond.OnMouseEnter"}},
        {"the same edit outside its group: the form", at(315, 20), {"Beyond.OnMouseLeave", "Form.OnMouseEnter"}},
        {"a hidden selector is not there",
         [&w] {
             w.selector->Hide();
             // With the selector hidden, (80, 60) falls on Depth alone.
             ui::UserPointAt(w.form, 80, 60);
         },
         {"Form.OnMouseLeave", "Depth.OnMouseEnter"}},
        {"a disabled selector is there but hears nothing",
         [&w] {
             w.selector->Show();
             w.selector->SetEnabled(false);
             // The disabled selector still takes the hover from Depth, so Depth is left, but the
             // selector logs no enter of its own.
             ui::UserPointAt(w.form, 80, 60);
         },
         {"Depth.OnMouseLeave"}},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(w.log.Take(), step.fired) << step.what;
    }
    // Hovered reports the disabled selector that the last step put under the pointer.
    EXPECT_EQ(w.form->Hovered(), w.selector);
    EXPECT_EQ(ui::ControlAtPoint(w.form, -1, 5), nullptr);
    EXPECT_EQ(ui::ControlAtPoint(w.form, 400, 5), nullptr);
}

TEST(Pointer, AControlThatGoesIsNoLongerUnderThePointer) {
    PointerWindow w;
    // (140, 60) lies on the selector.
    ui::UserPointAt(w.form, 140, 60);
    ASSERT_EQ(w.form->Hovered(), w.selector);
    delete w.left;  // the selector's group, and so the selector's place in the form
    // Deleting the container clears the form's hover in the same call, with no pointer move.
    EXPECT_EQ(w.form->Hovered(), nullptr);
    // Discards whatever the deletion and the earlier moves logged.
    w.log.Take();
    ui::UserPointAt(w.form, 12, 105);
    // The selector is gone, so no leave is logged for it, and Columns is entered from nothing.
    EXPECT_EQ(w.log.Take(), (std::vector<std::string>{"Columns.OnMouseEnter"}));

    // Moved into another form, the control leaves this one; moved within it, it stays.
    ui::UserPointAt(w.form, 305, 20);
    ASSERT_EQ(w.form->Hovered(), w.beyond);
    // Reparenting within the same form keeps the hover without any pointer move.
    w.beyond->SetParent(w.form);
    EXPECT_EQ(w.form->Hovered(), w.beyond);
    TForm* other = nullptr;
    Application->CreateForm(other);
    // Moving the control into another form clears this form's hover.
    w.beyond->SetParent(other);
    EXPECT_EQ(w.form->Hovered(), nullptr);
}

// A radio group clamps a too-large index to the last item, unlike a combo box, and takes any
// negative index as no choice.
TEST(RadioGroup, IndexIsKeptWithinTheItems) {
    ui::ApplicationScope scope;
    TRadioGroup radio(nullptr);
    int clicks = 0;
    radio.OnClick = [&](TObject*) { ++clicks; };
    radio.Items().Assign({"Left", "Right"});
    radio.SetItemIndex(7);
    EXPECT_EQ(radio.ItemIndex(), 1);
    radio.SetItemIndex(-3);
    EXPECT_EQ(radio.ItemIndex(), -1);
    radio.SetItemIndex(1);
    // Deleting the chosen last item moves the choice onto the new last item.
    radio.Items().Delete(1);
    EXPECT_EQ(radio.ItemIndex(), 0) << "a selection past the end moves to the last item";
    // The count covers every change made since the handler was bound: the index went to 1, to -1,
    // back to 1 and to 0, and two of these fired OnClick.
    EXPECT_EQ(clicks, 2);
}

TEST(Edit, EnterReachesTheHandlerBeforeTheEditActsAndTheHandlerCanDropKeys) {
    Window w;
    std::vector<std::string> seen;
    // The key is taken by reference. Setting it to 0 drops the key, another value replaces it, and
    // the edit acts on whatever the handler leaves. The text is recorded before the key is
    // applied.
    w.edit->OnKeyPress = [&](TObject*, char& key) {
        seen.push_back(w.edit->Text() + "|" + std::to_string(key));
        if (key == 'x') key = 0;   // dropped
        if (key == 'a') key = 'b'; // changed
    };
    ui::UserTypeText(w.edit, "xa");
    ui::UserPressEnter(w.edit);
    // 120 is 'x', dropped, so the text stays "4000"; 97 is 'a', turned into 'b'. Enter (13)
    // arrives after the 'b' and adds nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"4000|120", "4000|97", "4000b|13"}));
    EXPECT_EQ(w.edit->Text(), "4000b");
}

TEST(Edit, DigitsOnlyEditTakesOnlyDigitsFromTheKeyboard) {
    Window w;
    w.edit->SetNumbersOnly(true);
    w.edit->SetText("");
    // '1', '2' and '3' pass, while 'a', '.' and '-' are dropped, giving "123"; the backspace then
    // removes the '3'.
    ui::UserTypeText(w.edit, "1a2.3-");
    ui::UserKeyPress(w.edit, '\b');
    EXPECT_EQ(w.edit->Text(), "12");
    // Blanks and the control characters that Ctrl+I, Ctrl+J and Ctrl+L type are no
    // digits either; backspace edits, Enter and Escape reach the edit.
    struct KeyCase {
        char key;
        char passed;
    };
    const KeyCase keys[] = {{'7', '7'},   {'0', '0'},   {'e', 0},     {' ', 0},        {'\t', 0},     {'\n', 0},
                            {'\f', 0},    {'+', 0},     {'\x7f', 0},  {'\b', '\b'},    {'\r', '\r'},  {27, 27}};
    // FilterKeyPress returns the key the edit would act on, or 0 when it drops it.
    for (const KeyCase& k : keys) EXPECT_EQ(ui::FilterKeyPress(w.edit, k.key), k.passed) << int(k.key);
    w.edit->SetText("12");
    // The blank, tab, line feed and form feed are each dropped, so only the digits are appended to
    // "12".
    ui::UserTypeText(w.edit, " 3\t4\n5\f6");
    EXPECT_EQ(w.edit->Text(), "123456");
    w.edit->SetText("1.5");  // code is not held to it
    EXPECT_EQ(w.edit->Text(), "1.5");
}

TEST(Edit, BackendReportsTheWidgetText) {
    Window w;
    // Stands for the widget reporting a new text itself. A second report of the same text is no
    // change and logs nothing.
    ui::UserEditText(w.edit, "42");
    ui::UserEditText(w.edit, "42");
    EXPECT_EQ(w.log.Take(), (std::vector<std::string>{"Edit.OnChange(42)"}));
}

TEST(Focus, TabVisitsTabStopsInTabOrderIncludingControlsBeyondTheRightEdge) {
    ui::ApplicationScope scope;
    TForm* form = nullptr;
    Application->CreateForm(form);
    // Design is placed at x 1025, past this 1014-pixel client width, yet Tab must still reach it.
    form->SetClientWidth(1014);
    auto* page = Make<TGroupBox>(form, "Page");
    auto* a = Make<TEdit>(page, "A");
    auto* hidden = Make<TEdit>(page, "Hidden");
    auto* b = Make<TEdit>(page, "B");
    auto* design = Make<TButton>(form, "Design");
    design->SetBounds(1025, 689, 75, 25);  // past the window's edge
    auto* disabled = Make<TButton>(form, "Disabled");
    auto* panel = Make<TPanel>(form, "Panel");  // no tab stop
    hidden->Hide();
    disabled->SetEnabled(false);
    // Tab order 0 puts B before A within the page, though A was created first.
    b->SetTabOrder(0);  // before A within the page

    // Hidden, disabled and non-tab-stop controls are left out. The page's edits come in their
    // order within the page, then the form's own Design.
    EXPECT_EQ(ui::TabOrderList(form), (std::vector<TWinControl*>{b, a, design}));
    EXPECT_EQ(ui::UserTab(form), b);
    EXPECT_EQ(ui::UserTab(form), a);
    EXPECT_EQ(ui::UserTab(form), design);
    EXPECT_TRUE(design->Focused());
    EXPECT_EQ(ui::UserTab(form), b) << "wraps round";
    // With false, Tab moves backwards from B and wraps round to the last stop.
    EXPECT_EQ(ui::UserTab(form, false), design);
    EXPECT_FALSE(panel->CanFocus() && panel->TabStop());
    // Focusing a disabled control throws; it is not silently ignored.
    EXPECT_THROW(disabled->SetFocus(), Exception);
    // Design holds the focus after the backward tab, so its deletion must clear the active
    // control.
    delete design;
    EXPECT_EQ(form->ActiveControl(), nullptr) << "the focus goes with a deleted control";
}

TEST(LabeledEdit, LabelFollowsTheEdit) {
    struct PlaceCase {
        TLabelPosition position;
        TPoint expected;
    };
    // TRect takes left, top, right and bottom, so the edit is 60 by 21.
    const TRect edit(100, 50, 160, 71);
    // The label is 30 by 13 with a gap of 3. Above gives y = 50 - 13 - 3 = 34, below gives y = 71
    // + 3 = 74, left gives x = 100 - 30 - 3 = 67 and right gives x = 160 + 3 = 163. Left and right
    // centre it on the edit's height: 50 + (21 - 13) / 2 = 54.
    for (const PlaceCase& c : {PlaceCase{lpAbove, {100, 34}}, PlaceCase{lpBelow, {100, 74}},
                               PlaceCase{lpLeft, {67, 54}}, PlaceCase{lpRight, {163, 54}}})
        EXPECT_EQ(ui::BoundLabelPosition(edit, 30, 13, c.position, 3), c.expected) << c.position;

    Window w;
    auto* labeled = Make<TLabeledEdit>(w.group, "Hcol");
    labeled->EditLabel()->SetCaption("Hcol");
    labeled->EditLabel()->SetBounds(0, 0, 30, 13);
    // Gives the same edit rectangle as above, so the label lands at (100, 34) and keeps its 30 by
    // 13 size.
    labeled->SetBounds(100, 50, 60, 21);
    // The label goes into the edit's parent, not into the edit.
    EXPECT_EQ(labeled->EditLabel()->Parent(), w.group);
    EXPECT_EQ(labeled->EditLabel()->BoundsRect(), TRect(100, 34, 130, 47));
    // Moves the label to x 67 as computed above, while the edit stays put.
    labeled->SetLabelPosition(lpLeft);
    EXPECT_EQ(labeled->EditLabel()->Left(), 67);
    // Hiding the edit hides its label with it.
    labeled->Hide();
    EXPECT_FALSE(labeled->EditLabel()->Visible());
    EXPECT_EQ(w.form->FindComponent("SubLabel"), nullptr) << "the label belongs to the edit";
}

}  // namespace

namespace {

TEST(Strings, ListOperationsAndTheOutOfBoundsMessage) {
    TStringList list;
    // Add returns the index of the new item.
    EXPECT_EQ(list.Add("b"), 0);
    list.Insert(0, "a");
    EXPECT_EQ(list.Add("c"), 2);
    list.SetStrings(2, "C");
    EXPECT_EQ(list.List(), (std::vector<std::string>{"a", "b", "C"}));
    EXPECT_EQ(list.IndexOf("C"), 2);
    EXPECT_EQ(list.IndexOf("c"), -1) << "exact comparison";
    list.Delete(0);
    EXPECT_EQ(list[0], "b");
    // Assigning the list a copy of its own items must keep both of them.
    list.Assign(list.List());
    EXPECT_EQ(list.Count(), 2) << "assigning its own items";
    struct BadIndex {
        std::function<void()> call;
        const char* message;
    };
    // Each call must throw EStringListError with the bad index in its message. Both 2 and 3 are
    // outside a list of two items.
    for (const BadIndex& c : {BadIndex{[&] { (void)list[-1]; }, "List index out of bounds (-1)"},
                              BadIndex{[&] { (void)list.Strings(2); }, "List index out of bounds (2)"},
                              BadIndex{[&] { list.Delete(5); }, "List index out of bounds (5)"},
                              BadIndex{[&] { list.Insert(3, "x"); }, "List index out of bounds (3)"}}) {
        try {
            c.call();
            // Reached only when the call returned without throwing.
            ADD_FAILURE() << c.message;
        } catch (const EStringListError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST(CheckListBox, TicksFollowTheirItemsAndNoSelectionReadsOutOfBounds) {
    ui::ApplicationScope scope;
    TCheckListBox box(nullptr);
    box.Items().Assign({"1", "2", "3"});
    box.SetChecked(2, true);
    // Deleting "1" moves the ticked "3" from index 2 to index 1, and its tick goes with it.
    box.Items().Delete(0);
    EXPECT_TRUE(box.Checked(1));
    // The inserted "0" is unticked, and "3" moves on to 2, still ticked.
    box.Items().Insert(0, "0");
    EXPECT_FALSE(box.Checked(0));
    EXPECT_TRUE(box.Checked(2));
    box.SetItemIndex(1);
    box.Items().Clear();
    // Clearing the items drops the selection to -1.
    EXPECT_EQ(box.ItemIndex(), -1);
    EXPECT_THROW(box.Checked(0), EStringListError);
    // -1 used as an index is caught by the list's bounds check.
    EXPECT_THROW((void)box.Items()[box.ItemIndex()], EStringListError);
}

TEST(Click, AClickFocusesWhatCanTakeTheFocus) {
    Window w;
    ui::UserClick(w.edit);
    EXPECT_TRUE(w.edit->Focused());
    // A group box cannot take the focus, so clicking it leaves the focus on the edit.
    ui::UserClick(w.group);
    EXPECT_TRUE(w.edit->Focused()) << "a group box takes no focus";
}

}  // namespace
