/*
 * Drives the editor's patch panel against a processor whose presets live in a temporary folder,
 * with the browser's menus and prompts answered by a script instead of a user. PatchFixture swaps
 * a PresetManager rooted at that folder into the processor, writes preset files the way the save
 * button does, and opens the panel only when a test asks. Tests click the panel's buttons, then
 * read the echo mix parameter, the manager's presetName and the name button's text. An arrow step
 * changes the button text only at the next paint, while a menu load or save shows the new name at
 * once.
 */
#include "editor/panels/PatchPanel.h"
#include "PlacementTable.h"
#include "presets/PresetBrowser.h"
#include "presets/PresetManager.h"
#include "processor/WarbloomAudioProcessor.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// The user's answers to the preset browser, scripted.
class ScriptedDialogs : public PresetDialogs
{
public:
    // Returns the id of the item to pick; left empty it gives 0, which the browser takes as a
    // dismissed menu.
    std::function<int (juce::PopupMenu&)> choose;
    juce::String typedName;
    // Lets a test prove the arrows never open the browser.
    int menusShown = 0;

    int showMenu (juce::PopupMenu& menu, int) override
    {
        ++menusShown;
        return choose ? choose (menu) : 0;
    }

    int askText (const juce::String&, const juce::String&, const juce::String&, const juce::String&, juce::String& text) override
    {
        // An empty typedName reports the prompt as dismissed (0), so a test that never sets it
        // cancels every name prompt.
        text = typedName;
        return typedName.isNotEmpty() ? 1 : 0;
    }

    // Every yes/no question, such as an overwrite, is answered Yes.
    int askYesNo (const juce::String&) override { return 1; }
};

int itemWhere (juce::PopupMenu& menu, const std::function<bool (const juce::PopupMenu::Item&)>& wanted)
{
    // The true argument makes the iterator descend into submenus, so presets inside folders are
    // found too; 0 means no match, the same as a dismissed menu.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (wanted (it.getItem()))
            return it.getItem().itemID;
    return 0;
}

std::function<int (juce::PopupMenu&)> choosePreset (const juce::String& name)
{
    return [name] (juce::PopupMenu& menu)
    { return itemWhere (menu, [&] (const juce::PopupMenu::Item& item)
                        { return item.text == name && item.subMenu == nullptr; }); };
}

// A processor whose presets live in a temporary folder, with the panel on it.
struct PatchFixture
{
    PatchFixture()
    {
        auto scripted = std::make_unique<ScriptedDialogs>();
        // The raw pointer is kept before ownership moves into the manager, so tests can change the
        // script later; it stays valid while presetManager lives.
        dialogs = scripted.get();
        processor.presetManager = std::make_unique<PresetManager> (processor, root.getFile(), std::move (scripted));
    }

    PresetManager& presets() { return *processor.presetManager; }

    juce::File presetFile (const juce::String& name) { return root.getFile().getChildFile ("Presets").getChildFile (name + ".wbm"); }

    // A preset file made as the save button makes one: the state block saved under its own path.
    void writePreset (const juce::String& name, float echoMix)
    {
        setEchoMix (echoMix);
        const auto file = presetFile (name);
        file.getParentDirectory().createDirectory();
        // Set before getStateInformation so the saved block records the file's own path.
        presets().presetPath = file.getFullPathName();
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        ASSERT_TRUE (file.replaceWithData (block.getData(), block.getSize()));
    }

    void setEchoMix (float value)
    {
        auto* p = processor.apvts.getParameter (PluginParameters::echoMixID);
        // The plain value, for example 30.0, is mapped to the parameter's 0..1 range before it is
        // set.
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    float echoMix() { return processor.apvts.getRawParameterValue (PluginParameters::echoMixID)->load(); }

    // Children are found by index, so the indexes below must follow the order in which the panel
    // adds its buttons.
    juce::Button& button (int index) { return *dynamic_cast<juce::Button*> (panel->getChildComponent (index)); }
    juce::String shownName() { return button (nameButton).getButtonText(); }
    // Rendering a snapshot runs paint, which is where the name button picks up presetName after an
    // arrow step.
    void paint() { panel->createComponentSnapshot (panel->getLocalBounds()); }

    static constexpr int nameButton = 0, saveButton = 1, previousButton = 2, nextButton = 3;

    juce::TemporaryFile root { "presets" };
    WarbloomAudioProcessor processor;
    ScriptedDialogs* dialogs = nullptr;
    // Declared last, so it is destroyed before the processor it points at.
    std::unique_ptr<PatchPanel> panel;

    void open() { panel = std::make_unique<PatchPanel> (&processor); }
    // The temporary file is used as a folder, so the preset tree under it is removed here.
    ~PatchFixture() { root.getFile().deleteRecursively(); }
};

// The save button comes out 18 high at the reference size: 41 / (41 / 19) truncates below 19.
const std::vector<Placement> patchLayout {
    { "name button", { 44, 11, 403, 20 }, { 88, 22, 806, 40 } },
    { "save button", { 460, 13, 47, 18 }, { 920, 26, 94, 37 } },
    { "previous arrow", { 5, 13, 18, 18 }, { 10, 26, 36, 36 } },
    { "next arrow", { 25, 13, 18, 18 }, { 50, 26, 36, 36 } },
};
} // namespace

TEST (PatchPanel, LayoutAtReferenceSizeAndDoubled)
{
    PatchFixture f;
    f.open();
    ASSERT_EQ (f.panel->getBounds(), juce::Rectangle<int> (0, 0, 520, 41));
    expectPlacements (*f.panel, childrenOf (*f.panel), patchLayout, 520, 41);
}

TEST (PatchPanel, ArrowsStepWithinTheFolderAndTheNameFollowsOnPaint)
{
    PatchFixture f;
    f.writePreset ("Alpha", 10.0f);
    f.writePreset ("Charlie", 30.0f);
    // Written out of name order; the steps below go Bravo, Charlie, Alpha, so stepping follows the
    // names rather than the writing order.
    f.writePreset ("Bravo", 20.0f);
    // presetPath still names Bravo's file from the last writePreset, which is where the first step
    // starts.
    f.presets().presetName = "Bravo";
    f.open();
    ASSERT_EQ (f.shownName(), "Bravo");

    struct Step
    {
        int arrow;
        const char* name;
        float echoMix;
    };
    const Step steps[] = {
        { PatchFixture::nextButton, "Charlie", 30.0f },
        { PatchFixture::nextButton, "Alpha", 10.0f }, // wraps within the folder
        { PatchFixture::previousButton, "Charlie", 30.0f },
    };

    for (const auto& step : steps)
    {
        const auto before = f.shownName();
        // onClick is called directly, so the step runs synchronously without the message loop.
        f.button (step.arrow).onClick();
        EXPECT_EQ (f.presets().presetName, step.name);
        EXPECT_FLOAT_EQ (f.echoMix(), step.echoMix) << step.name;
        EXPECT_EQ (f.shownName(), before) << "the step itself leaves the button alone";

        f.paint();
        EXPECT_EQ (f.shownName(), step.name);
    }

    EXPECT_EQ (f.dialogs->menusShown, 0);
}

TEST (PatchPanel, ArrowsWithoutPresetFilesChangeNothing)
{
    PatchFixture f;
    // 42 matches no file, so an unchanged value shows nothing was loaded.
    f.setEchoMix (42.0f);
    f.open();

    f.button (PatchFixture::nextButton).onClick();
    f.paint();

    EXPECT_FLOAT_EQ (f.echoMix(), 42.0f);
    EXPECT_EQ (f.shownName(), "Untitled");
    EXPECT_TRUE (f.presets().presetPath.isEmpty());
}

// A short name is a preset like any other: the arrows step from it, round the end of its folder,
// and back onto it, loading each.
TEST (PatchPanel, ArrowsStepFromAndOntoAShortName)
{
    PatchFixture f;
    f.writePreset ("Alpha", 10.0f);
    f.writePreset ("Zed", 30.0f);
    f.presets().presetName = "Zed";
    // 55 matches no file, so reading 10 and then 30 proves that each step loaded a file.
    f.setEchoMix (55.0f);
    f.open();

    f.button (PatchFixture::nextButton).onClick();
    EXPECT_FLOAT_EQ (f.echoMix(), 10.0f);
    EXPECT_EQ (f.presets().presetName, "Alpha");

    f.button (PatchFixture::previousButton).onClick();
    EXPECT_FLOAT_EQ (f.echoMix(), 30.0f);
    EXPECT_EQ (f.presets().presetName, "Zed");
}

TEST (PatchPanel, LoadingFromTheMenuShowsTheNameAtOnce)
{
    PatchFixture f;
    f.writePreset ("Warm", 55.0f);
    f.setEchoMix (5.0f);
    // With no current path the panel opens showing the default name.
    f.presets().presetPath.clear();
    f.open();
    EXPECT_EQ (f.shownName(), "Untitled");

    f.dialogs->choose = {};
    f.button (PatchFixture::nameButton).triggerClick();
    // triggerClick delivers the click through the message loop, so the loop must run before the
    // menu appears.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (f.dialogs->menusShown, 1);
    EXPECT_FLOAT_EQ (f.echoMix(), 5.0f) << "a cancelled menu changes nothing";
    EXPECT_EQ (f.shownName(), "Untitled");

    f.dialogs->choose = choosePreset ("Warm");
    f.button (PatchFixture::nameButton).triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_FLOAT_EQ (f.echoMix(), 55.0f);
    EXPECT_EQ (f.shownName(), "Warm");
}

TEST (PatchPanel, SavingUnderANewNameShowsItAtOnce)
{
    PatchFixture f;
    f.setEchoMix (66.0f);
    f.open();

    // Picks the first item whose id is at or above firstSaveAsId; the prompt then receives
    // typedName.
    f.dialogs->choose = [] (juce::PopupMenu& menu)
    { return itemWhere (menu, [] (const juce::PopupMenu::Item& item)
                        { return item.itemID >= PresetBrowser::firstSaveAsId; }); };
    f.dialogs->typedName = "Night";
    f.button (PatchFixture::saveButton).triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    EXPECT_EQ (f.shownName(), "Night");
    EXPECT_TRUE (f.presetFile ("Night").existsAsFile());
}
