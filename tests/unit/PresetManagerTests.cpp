/*
 * Tests for the preset store held by the processor: how its root folder is chosen, how the browser
 * menus act on save and load, how the processor's state block is written and read back, how Next
 * and Previous step through preset files, and how pipes, failed writes and oversized files are
 * refused. Each test builds its own PresetTestProcessor, queues menu choices and text or yes/no
 * replies on its dialogs, calls savePreset, loadPreset or loadSubPreset, and then checks the
 * recorded menus, prompts and questions along with the files on disk. The helpers read whole files
 * and set or read parameters by id. The POSIX headers support the FIFO, symlink, file-size-limit
 * and sparse-file cases.
 */
#include "presets/SubPresets.h"
#include "processor/ParameterRestore.h"
#include "support/PresetTestProcessor.h"
#include "support/ScratchPresetRoot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Reads the whole file so tests can compare the bytes on disk with an expected block such as the
// processor's state block.
juce::MemoryBlock contents (const juce::String& path)
{
    juce::MemoryBlock data;
    juce::File (path).loadFileAsData (data);
    return data;
}

// The value goes through setValueNotifyingHost, so it is normalised to 0..1, and listeners see the
// change just as they would for a host edit.
void setParameter (juce::AudioProcessor& processor, const juce::String& id, float value)
{
    findParameter (processor, id)->setValueNotifyingHost (value);
}

// Returns the normalised value, so the comparisons below use the same scale that setParameter
// writes.
float parameterValue (juce::AudioProcessor& processor, const juce::String& id)
{
    return findParameter (processor, id)->getValue();
}

TEST (PresetManager, AFreshStoreHasMadeItsRootFolder)
{
    // The shared documents folder is only looked at, never written, so the test can show that the
    // default store did not create it.
    const auto common = juce::File::getSpecialLocation (juce::File::commonDocumentsDirectory).getChildFile ("Warbloom");
    const auto existedBefore = common.exists();
    const ScratchPresetRoot scratch;
    ASSERT_FALSE (scratch.root.exists());

    WarbloomAudioProcessor processor;
    auto& presets = *processor.presetManager;

    EXPECT_EQ (presets.presetName, "Untitled");
    EXPECT_TRUE (presets.presetPath.isEmpty());
    EXPECT_NE (presets.resizeEditorOnLoad.load(), 0);
    EXPECT_EQ (presets.savedEditorWidth.load() + presets.savedEditorHeight.load() + presets.editorWidth.load() + presets.editorHeight.load(), 0);
    EXPECT_EQ (presets.processor, &processor);
    // The default store is expected to take its root from the ScratchPresetRoot alive in this
    // scope, not from the shared folder above.
    EXPECT_EQ (presets.rootPath, scratch.root.getFullPathName());
    EXPECT_TRUE (scratch.root.isDirectory());
    EXPECT_EQ (common.exists(), existedBefore) << "the user's folder is left alone";

    // A root given to the store is made too, with its parents.
    const auto injected = scratch.scratch.folder.getChildFile ("elsewhere/Warbloom");
    // A store given an explicit root must create it even when parent folders such as "elsewhere"
    // are missing.
    const PresetManager store (processor, injected);
    EXPECT_EQ (store.rootPath, injected.getFullPathName());
    EXPECT_TRUE (injected.isDirectory());
}

TEST (PresetManager, RootFallsBackWhenThePreferredFolderCannotHoldPresets)
{
    TemporaryFolder temp;
    const auto fallback = temp.folder.getChildFile ("fallback");
    temp.write ("file/Warbloom");
    temp.write ("existing/Warbloom/keep.txt");

    // An existing folder is kept as it is, and so is a missing one whose parent exists. A path
    // that runs through a file, or whose parent is missing, falls back.
    EXPECT_EQ (PresetManager::chooseRoot (temp.folder.getChildFile ("existing/Warbloom"), fallback), temp.folder.getChildFile ("existing/Warbloom"));
    EXPECT_EQ (PresetManager::chooseRoot (temp.folder.getChildFile ("Warbloom"), fallback), temp.folder.getChildFile ("Warbloom"));
    EXPECT_EQ (PresetManager::chooseRoot (temp.folder.getChildFile ("file/Warbloom"), fallback), fallback);
    EXPECT_EQ (PresetManager::chooseRoot (temp.folder.getChildFile ("missing/Warbloom"), fallback), fallback);
    // chooseRoot only decides. Accepting the missing "Warbloom" above must not have created it.
    EXPECT_FALSE (temp.folder.getChildFile ("Warbloom").exists());
}

TEST (PresetManager, LoadingFromAMissingOrEmptyFolderShowsNoMenu)
{
    PresetTestProcessor p;
    auto& presets = p.presets();

    // The first load runs before any Presets folder exists. The second runs after the folder gains
    // a file that is not a preset. Neither one may open a browser.
    presets.loadPreset (&presets.presetPath);
    p.temp.write ("Presets/Notes.txt");
    presets.loadPreset (&presets.presetPath);
    presets.loadSubPreset (0);

    EXPECT_TRUE (p.dialogs->menus.isEmpty());
    EXPECT_TRUE (presets.presetPath.isEmpty());
    EXPECT_EQ (presets.presetName, "Untitled");
}

TEST (PresetManager, SavingIntoAMissingFolderOffersTheSaveItems)
{
    PresetTestProcessor p;
    auto& presets = p.presets();

    presets.savePreset (&presets.presetPath);

    ASSERT_EQ (p.dialogs->menus.size(), 1);
    // The menu lists only the save items, with their numbers as written, and there is no file list
    // because no folder exists yet.
    EXPECT_EQ (p.dialogs->menus[0], juce::StringArray ({ "# Save Preset", "-", "NEW FOLDER... 5001", "-", "Save-As... 6002", "-" }));
    EXPECT_TRUE (presets.presetPath.isEmpty());
    // Opening the save menu must not create the Presets folder. Only an actual save does that.
    EXPECT_FALSE (p.temp.folder.getChildFile ("Presets").exists());
}

TEST (PresetManager, SaveAsWritesExactlyTheStateBlock)
{
    PresetTestProcessor p;
    auto& presets = p.presets();
    setParameter (p.processor, "echoMix", 0.25f);

    // Each chooseItem and reply is queued before savePreset, which uses them in order as its menu
    // and its prompt ask.
    p.dialogs->chooseItem ("Save-As...");
    p.dialogs->textReplies.push_back ("First");
    presets.savePreset (&presets.presetPath);

    EXPECT_EQ (p.dialogs->prompts, juce::StringArray ("Save As|Enter New Preset Name|Preset Name: |"));
    EXPECT_TRUE (p.dialogs->questions.isEmpty());

    EXPECT_EQ (presets.presetPath, p.path ("Presets/First.wbm"));
    EXPECT_EQ (presets.presetName, "First");
    EXPECT_EQ (contents (presets.presetPath), p.stateBlock());
    // Counting once without hidden files and once with them gives 1 both times, so the save left
    // no hidden temporary file beside First.wbm.
    EXPECT_EQ (juce::File (p.path ("Presets")).getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (juce::File (p.path ("Presets")).getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);

    // A typed extension is kept, so it doubles.
    p.dialogs->chooseItem ("Save-As...");
    // The prompt is filled in with the current name, and ".wbm" is added without checking what was
    // typed, so "Second.wbm" becomes "Second.wbm.wbm".
    p.dialogs->textReplies.push_back ("Second.wbm");
    presets.savePreset (&presets.presetPath);
    EXPECT_EQ (p.dialogs->prompts[1], "Save As|Enter New Preset Name|Preset Name: |First");
    EXPECT_EQ (presets.presetPath, p.path ("Presets/Second.wbm.wbm"));
}

TEST (PresetManager, OverwriteQuestionGuardsExistingFiles)
{
    PresetTestProcessor p;
    auto& presets = p.presets();
    const auto alpha = p.path ("Presets/Alpha.wbm");
    p.temp.write ("Presets/Alpha.wbm", juce::MemoryBlock ("old", 3));

    // Choosing the file itself, then Save-As with its name: both ask, No keeps everything.
    p.dialogs->chooseItem ("Alpha");
    // Both choices are queued at once. The first savePreset uses "Alpha" and the second uses
    // Save-As with the same name, and neither gets a yes/no reply, so both overwrite questions are
    // answered No.
    p.dialogs->chooseItem ("Save-As...");
    p.dialogs->textReplies.push_back ("Alpha");
    presets.savePreset (&presets.presetPath);
    presets.savePreset (&presets.presetPath);

    EXPECT_EQ (p.dialogs->questions, juce::StringArray ({ "Overwrite Alpha ?", "Overwrite Alpha ?" }));
    EXPECT_EQ (contents (alpha), juce::MemoryBlock ("old", 3));
    EXPECT_TRUE (presets.presetPath.isEmpty());
    EXPECT_EQ (presets.presetName, "Untitled");

    p.dialogs->chooseItem ("Alpha");
    // A reply of 1 answers the overwrite question with Yes. Only then is Alpha.wbm replaced by the
    // current state block.
    p.dialogs->yesNoReplies.push_back (1);
    presets.savePreset (&presets.presetPath);

    EXPECT_EQ (presets.presetPath, alpha);
    EXPECT_EQ (contents (alpha), p.stateBlock());
    EXPECT_EQ (p.dialogs->visibleIds.back(), 0);

    // The current file is ticked and kept in view the next time.
    presets.savePreset (&presets.presetPath);
    // In the second menu Alpha's entry carries 4 and the tick mark, and the same 4 is the id the
    // menu is asked to keep visible.
    EXPECT_TRUE (p.dialogs->menus.getLast().contains ("Alpha 4 *"));
    EXPECT_EQ (p.dialogs->visibleIds.back(), 4);
}

TEST (PresetManager, NewFolderReopensTheBrowserWithTheFolder)
{
    PresetTestProcessor p;
    auto& presets = p.presets();

    p.dialogs->chooseItem ("NEW FOLDER...");
    p.dialogs->textReplies.push_back ("Live");
    p.dialogs->chooseItem ("Live/Save-As...");
    p.dialogs->textReplies.push_back ("Set");
    presets.savePreset (&presets.presetPath);

    EXPECT_EQ (p.dialogs->prompts[0], "NEW FOLDER|Enter New Folder Name|Folder Name: |");
    // The reopened browser, the second menu recorded, shows the new folder as a submenu entry at
    // index 2, so "Live/Save-As..." can reach into it.
    EXPECT_EQ (p.dialogs->menus[1][2], "> Live");
    EXPECT_EQ (presets.presetPath, p.path ("Presets/Live/Set.wbm"));
    EXPECT_TRUE (juce::File (presets.presetPath).existsAsFile());

    // A folder made before the reopened browser is dismissed stays.
    p.dialogs->chooseItem ("NEW FOLDER...");
    // No further choice is queued after the new folder, so the reopened browser is dismissed. The
    // folder stays on disk and the earlier preset path is not touched.
    p.dialogs->textReplies.push_back ("Kept");
    presets.savePreset (&presets.presetPath);
    EXPECT_TRUE (juce::File (p.path ("Presets/Kept")).isDirectory());
    EXPECT_EQ (presets.presetPath, p.path ("Presets/Live/Set.wbm"));
}

TEST (PresetManager, CancelledOrUnusableNamesChangeNothing)
{
    // A nullptr means no reply is queued, which stands for a cancelled prompt. The other names are
    // empty, blank, dot names, or names that contain a separator.
    const char* const names[] = { nullptr, "", "   ", ".", "..", "../Escaped", "a/b", "x\\y" };

    for (const auto* item : { "Save-As...", "NEW FOLDER..." })
    {
        for (const auto* name : names)
        {
            PresetTestProcessor p;
            auto& presets = p.presets();
            p.dialogs->chooseItem (item);

            // A fresh processor each time keeps every name's check independent of the others.
            if (name != nullptr)
                p.dialogs->textReplies.push_back (name);

            presets.savePreset (&presets.presetPath);

            EXPECT_TRUE (presets.presetPath.isEmpty()) << item << " " << (name == nullptr ? "cancel" : name);
            EXPECT_EQ (presets.presetName, "Untitled");
            EXPECT_EQ (p.dialogs->menus.size(), 1);
            // With no files at all in the temp folder, not even the Presets folder, nothing was
            // made inside the tree, including "../Escaped" from within Presets.
            EXPECT_EQ (p.temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
            // This also checks just outside the temp folder, so a name that climbs one level
            // further cannot land there unnoticed.
            EXPECT_FALSE (p.temp.folder.getSiblingFile ("Escaped.wbm").exists());
        }
    }
}

TEST (PresetManager, LoadingAPresetRestoresItsBlock)
{
    PresetTestProcessor p;
    auto& presets = p.presets();

    setParameter (p.processor, "filterCut", 0.125f);
    // The value is read back instead of assuming 0.125, so any snapping the parameter does cannot
    // fail the comparison.
    const auto stored = parameterValue (p.processor, "filterCut");
    // The preset path and the slot path are set before the block is captured, so the block carries
    // them, and a load must restore them as stored.
    presets.presetPath = p.path ("Presets/Stored.wbm");
    presets.subPresetPaths[2] = "/somewhere/x.Esp";
    p.temp.write ("Presets/Copy.wbm", p.stateBlock());

    // These values are changed after Copy.wbm is written, so each one that comes back proves it
    // was read from the file.
    setParameter (p.processor, "filterCut", 1.0f);
    presets.presetPath = {};
    presets.subPresetPaths[2] = {};

    p.dialogs->chooseItem ("Copy");
    presets.loadPreset (&presets.presetPath);

    EXPECT_TRUE (p.dialogs->questions.isEmpty());
    EXPECT_FLOAT_EQ (parameterValue (p.processor, "filterCut"), stored);
    // The path comes from the block and is not the file that was chosen, so loading Copy.wbm
    // leaves presetPath at Stored.wbm and the name at "Stored".
    EXPECT_EQ (presets.presetPath, p.path ("Presets/Stored.wbm"));
    EXPECT_EQ (presets.presetName, "Stored");
    EXPECT_EQ (presets.subPresetPaths[2], "/somewhere/x.Esp");
    // A load menu does not offer the folder-making item that the save menu has.
    EXPECT_FALSE (p.dialogs->menus[0].joinIntoString ("|").contains ("NEW FOLDER"));
}

TEST (PresetManager, SteppingThroughPresetFiles)
{
    PresetTestProcessor p;
    auto& presets = p.presets();
    const juce::String args[] = { "Load Preset", ".wbm", "Presets", "Preset" };
    // The path is passed by value and updated through the pointer, so each call reports both the
    // return code and the file it stepped to.
    auto stepFrom = [&] (juce::String file, int direction)
    {
        const auto result = presets.getNextPrevFile (direction, &file, args[0], args[1], args[2], args[3]);
        return std::make_pair (result, file);
    };

    // Before any preset exists, stepping from an empty path returns 0 and leaves the path empty.
    EXPECT_EQ (stepFrom ({}, 1), std::make_pair (0, juce::String()));

    // Sorted without regard to case, the top folder holds Abc, alpha, Bravo and Charlie. Delta
    // sits alone in Sub.
    for (const auto* name : { "Presets/Charlie.wbm", "Presets/alpha.wbm", "Presets/Bravo.wbm", "Presets/Sub/Delta.wbm", "Presets/Abc.wbm" })
        p.temp.write (name);

    const auto abc = p.path ("Presets/Abc.wbm");
    const auto alpha = p.path ("Presets/alpha.wbm");
    const auto charlie = p.path ("Presets/Charlie.wbm");
    const auto delta = p.path ("Presets/Sub/Delta.wbm");

    // Stepping past the end wraps: Next from Charlie, the last, gives Abc, the first.
    EXPECT_EQ (stepFrom (charlie, 1), std::make_pair (1, abc));
    EXPECT_EQ (stepFrom (alpha, -1), std::make_pair (1, abc));
    EXPECT_EQ (stepFrom (alpha, 1), std::make_pair (1, p.path ("Presets/Bravo.wbm")));
    // Stepping stays inside the file's own folder, so Delta, alone in Sub, steps to itself.
    EXPECT_EQ (stepFrom (delta, 1), std::make_pair (1, delta));
    // Once files exist, an empty path returns 1 and stays empty.
    EXPECT_EQ (stepFrom ({}, -1), std::make_pair (1, juce::String()));
    // A path outside the preset tree is returned unchanged with 1.
    EXPECT_EQ (stepFrom ("/elsewhere/Alpha.wbm", 1), std::make_pair (1, juce::String ("/elsewhere/Alpha.wbm")));
    // Previous from the first file, Abc, wraps to the last file, Charlie.
    EXPECT_EQ (stepFrom (abc, -1), std::make_pair (1, charlie));
    EXPECT_TRUE (p.dialogs->menus.isEmpty());
}

// Each folder's presets in menu order, names of any length among them: Next from each reaches the
// one after it and wraps from the last to the first, Previous the reverse, and neither leaves the
// folder.
TEST (PresetManager, ArrowsWalkEveryPresetOfTheFolderWhateverTheLengthOfItsName)
{
    // Each folder lists its presets in the order the menu shows them, which is also the order the
    // arrows must follow.
    const struct
    {
        const char* folder;
        juce::StringArray names;
    } folders[] = {
        { "Presets", { "Bright Lead", "Lead One", "Pad" } },
        { "Presets/Mixed", { "ab", "Bass", "cd", "Keys1" } },
        { "Presets/Mixed/Short", { "8", "808", "a", "Abcde", "Sub", "xy", "Zulu" } },
        { "Presets/Only", { ".wbm" } },
        { "Presets/Ends", { "Alpha", "Bravo", "Mid", "Tango", "z" } },
    };

    PresetTestProcessor p;

    // ".wbm" is a file named only by its extension.
    const auto relativePath = [] (const char* folder, const juce::String& name)
    { return juce::String (folder) + "/" + (name.startsWith (".") ? name : name + ".wbm"); };

    for (const auto& f : folders)
        for (const auto& name : f.names)
            p.temp.write (relativePath (f.folder, name));

    for (const auto& f : folders)
    {
        juce::StringArray order;
        for (const auto& name : f.names)
            order.add (p.path (relativePath (f.folder, name)));

        // The expected index wraps. With 3 names, i = 0 and direction -1 give (0 - 1 + 3) % 3 = 2,
        // the last name.
        for (int i = 0; i < order.size(); ++i)
        {
            for (const auto direction : { 1, -1 })
            {
                auto file = order[i];
                EXPECT_EQ (p.presets().getNextPrevFile (direction, &file, "Load Preset", ".wbm", "Presets", "Preset"), 1);
                EXPECT_EQ (file, order[(i + direction + order.size()) % order.size()]) << "from " << order[i] << " " << direction;
            }
        }
    }
}

// Enough presets that a folder holding two links to itself, were they followed until the folder
// capacity ran out, would fill every file id before its own files got one. About 120 of those
// folders can be read before paths hold more links than the system resolves, hence 60 presets.
TEST (PresetManager, ArrowsStepInAFolderThatLinksToItself)
{
    PresetTestProcessor p;

    // The two-digit padding makes alphabetical order match numeric order, so Next from P00 must
    // give P01.
    for (int i = 0; i < 60; ++i)
        p.temp.write ("Presets/Big/P" + juce::String (i).paddedLeft ('0', 2) + ".wbm");

    // Each link points at ".", so any walk that follows links finds the same folder again and
    // again.
    for (const auto* link : { "Presets/Big/loop0", "Presets/Big/loop1" })
        ASSERT_EQ (symlink (".", p.path (link).toRawUTF8()), 0);

    auto file = p.path ("Presets/Big/P00.wbm");
    EXPECT_EQ (p.presets().getNextPrevFile (1, &file, "Load Preset", ".wbm", "Presets", "Preset"), 1);
    EXPECT_EQ (file, p.path ("Presets/Big/P01.wbm"));
    EXPECT_EQ (p.presets().getNextPrevFile (-1, &file, "Load Preset", ".wbm", "Presets", "Preset"), 1);
    EXPECT_EQ (file, p.path ("Presets/Big/P00.wbm"));
}

// Opening a FIFO for reading waits for a writer. Should a load ever open one, the writer started
// here lets it go on after a while, and the time taken shows it.
TEST (PresetManager, LoadingAPipeOpensNothing)
{
    PresetTestProcessor p;
    auto& presets = p.presets();
    const auto pipe = p.path ("Presets/Pipe.wbm");
    juce::File (pipe).getParentDirectory().createDirectory();
    // Mode 0600 limits the FIFO to its owner. If it cannot be made, the rest of the test has no
    // meaning, so ASSERT stops it.
    ASSERT_EQ (mkfifo (pipe.toRawUTF8(), 0600), 0);
    presets.presetPath = pipe;
    const auto before = p.stateBlock();

    // Set once the load has returned, so the writer stops waiting early.
    std::atomic<bool> returned { false };
    std::thread writer ([&]
                        {
                            // The writer waits at most 300 × 10 ms = 3 s, longer than the 2500 ms
                            // bound below, so a load that blocked on opening the FIFO would exceed
                            // the bound.
                            for (int i = 0; i < 300 && ! returned; ++i)
                                std::this_thread::sleep_for (std::chrono::milliseconds (10));

                            // With O_NONBLOCK, opening for writing succeeds only while a reader
                            // holds the FIFO open, which lets a blocked reader continue. When
                            // there is no reader the open fails and nothing needs closing.
                            if (const auto fd = open (pipe.toRawUTF8(), O_WRONLY | O_NONBLOCK); fd >= 0)
                                close (fd); });

    const auto start = juce::Time::getMillisecondCounterHiRes();
    // Joining after setting returned ensures the writer has finished before the pipe and the
    // captured locals go out of scope.
    EXPECT_FALSE (presets.loadPresetFile (pipe));
    returned = true;
    writer.join();

    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 2500.0);
    EXPECT_EQ (p.stateBlock(), before);
    EXPECT_EQ (presets.presetName, "Untitled");

    // In the browser the FIFO is not listed as a preset, so a folder holding only it produces no
    // menu at all.
    p.dialogs->chooseItem ("Pipe");
    presets.loadPreset (&presets.presetPath);
    EXPECT_TRUE (p.dialogs->menus.isEmpty()) << "a folder holding only a pipe has nothing to load";
}

// The file size limit makes the system cut the write short, as a full disk would; JUCE's stream
// reports success all the same.
struct FileSizeLimit
{
    explicit FileSizeLimit (rlim_t bytes)
    {
        getrlimit (RLIMIT_FSIZE, &before);
        // SIGXFSZ is ignored before the limit is lowered, so a write past the limit fails with an
        // error instead of ending the test process.
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        auto limited = before;
        limited.rlim_cur = bytes;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft limit back.
        setrlimit (RLIMIT_FSIZE, &limited);
    }

    // The limit is restored before the handler, so no write can meet the lowered limit while the
    // old handler is active again.
    ~FileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &before);
        std::signal (SIGXFSZ, previousHandler);
    }

    // The limits in force before construction. The destructor puts them back.
    rlimit before {};
    // The signal handler that was in force before. The destructor reinstates it.
    void (*previousHandler) (int) = nullptr;
};

TEST (PresetManager, AFailedSaveKeepsTheOldFileAndTheShownName)
{
    struct Case
    {
        const char* what;
        std::function<void (PresetTestProcessor&)> choose;
        rlim_t fileSizeLimit;
    };

    // Builds a chooser that picks Save-As, types the given name, and answers Yes to any overwrite
    // question, so a failure cannot be put down to a refusal.
    const auto saveAs = [] (const juce::String& name)
    {
        return [name] (PresetTestProcessor& p)
        {
            p.dialogs->chooseItem ("Save-As...");
            p.dialogs->textReplies.push_back (name);
            p.dialogs->yesNoReplies.push_back (1);
        };
    };

    const Case cases[] = {
        { "a folder stands where the file would go", saveAs ("Taken"), RLIM_INFINITY },
        { "a name longer than a file name may be", saveAs (juce::String::repeatedString ("n", 252)), RLIM_INFINITY },
        { "the write comes up short",
          [] (PresetTestProcessor& p)
          {
              p.dialogs->chooseItem ("Old");
              p.dialogs->yesNoReplies.push_back (1);
          },
          1024 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PresetTestProcessor p;
        auto& presets = p.presets();
        // A folder named Taken.wbm, holding a file, is created where a preset file of that name
        // would go. The first case saves onto it.
        p.temp.write ("Presets/Taken.wbm/inside.txt", juce::MemoryBlock ("keep", 4));
        p.dialogs->chooseItem ("Save-As...");
        p.dialogs->textReplies.push_back ("Old");
        presets.savePreset (&presets.presetPath);

        const auto old = contents (p.path ("Presets/Old.wbm"));
        // The block must be bigger than 2000 bytes, so the 1024-byte limit in the third case is
        // sure to cut the write short.
        ASSERT_GT (old.getSize(), 2000u);
        // The recursive listing is captured before the failing save, so a temporary file left
        // behind would show up as a difference.
        const auto listing = juce::File (p.path ("Presets")).findChildFiles (juce::File::findFilesAndDirectories, true, "*");
        // The state changes after the first save, so the second save would write different bytes
        // and a partial write would show in Old.wbm.
        findParameter (p.processor, "echoMix")->setValueNotifyingHost (0.125f);

        c.choose (p);
        {
            // The limit is in force only within this block. The checks below read the files after
            // the limit has been restored.
            const FileSizeLimit limit (c.fileSizeLimit);
            presets.savePreset (&presets.presetPath);
        }

        // The old file must keep its earlier bytes, and the shown name and path must stay on Old,
        // not switch to the name that failed.
        EXPECT_EQ (contents (p.path ("Presets/Old.wbm")), old);
        EXPECT_EQ (contents (p.path ("Presets/Taken.wbm/inside.txt")), juce::MemoryBlock ("keep", 4));
        EXPECT_EQ (juce::File (p.path ("Presets")).findChildFiles (juce::File::findFilesAndDirectories, true, "*"), listing);
        EXPECT_EQ (presets.presetName, "Old");
        EXPECT_EQ (presets.presetPath, p.path ("Presets/Old.wbm"));
    }
}

// The temporary file's name is short, so any name that fits saves.
TEST (PresetManager, TheLongestNamesSave)
{
    PresetTestProcessor p;
    auto& presets = p.presets();
    // 251 n's plus ".wbm" come to exactly 255 characters, the longest name the earlier case shows
    // still fits.
    const auto name = juce::String::repeatedString ("n", 251);

    p.dialogs->chooseItem ("Save-As...");
    p.dialogs->textReplies.push_back (name);
    presets.savePreset (&presets.presetPath);

    EXPECT_EQ (presets.presetName, name);
    EXPECT_EQ (contents (p.path ("Presets/" + name + ".wbm")), p.stateBlock());
}

TEST (PresetManager, AFailedSubPresetSaveKeepsTheSlotsPath)
{
    PresetTestProcessor p;
    auto& presets = p.presets();
    presets.subPresetPaths[0] = "kept";

    p.dialogs->chooseItem ("Save-As...");
    // A name of 255 n's does not fit once an extension is added, so the save fails. The slot must
    // keep "kept" and its folder must stay empty.
    p.dialogs->textReplies.push_back (juce::String::repeatedString ("n", 255));
    presets.saveSubPreset (0);

    EXPECT_EQ (presets.subPresetPaths[0], "kept");
    EXPECT_EQ (juce::File (p.path (SubPresets[0].folder)).getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

// A file of the given size that takes almost no disk: the bytes given, then a hole.
void writeSparse (const juce::String& path, const juce::MemoryBlock& head, off_t size)
{
    juce::File (path).getParentDirectory().createDirectory();
    const auto fd = open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A failed ASSERT returns only from this helper. The caller's size check then fails for that
    // case.
    ASSERT_GE (fd, 0);
    EXPECT_EQ (write (fd, head.getData(), head.getSize()), (ssize_t) head.getSize());
    // Extending with ftruncate leaves a hole after the head bytes, so the reported size is huge
    // while the data on disk stays small.
    EXPECT_EQ (ftruncate (fd, size), 0);
    close (fd);
}

// Files far larger than the plug-in writes, whose first bytes would load: a preset whose block
// sets echoMix, a sub-preset whose values set the tone group. None may be read, by any route.
TEST (PresetManager, FilesFarLargerThanWrittenOnesAreNotRead)
{
    // 40 × 2^30 needs a 64-bit off_t. 3 × 2^30 = 3221225472 is above the largest signed 32-bit
    // value but below 2^32.
    constexpr off_t gigabyte = off_t { 1 } << 30;

    struct Case
    {
        const char* what;
        const char* file;
        off_t size;
        std::function<void (PresetTestProcessor&, const juce::String& path)> load;
    };

    // Each case loads the same kind of oversized file by a different route: through the browser,
    // by path, by stepping, and as a sub-preset.
    const Case cases[] = {
        { "40 GB preset from the browser", "Presets/huge.wbm", 40 * gigabyte, [] (PresetTestProcessor& p, const juce::String&)
          {
              p.dialogs->chooseItem ("huge");
              p.presets().loadPreset (&p.presets().presetPath);
          } },
        { "40 GB preset by path", "Presets/huge.wbm", 40 * gigabyte, [] (PresetTestProcessor& p, const juce::String& path)
          { EXPECT_FALSE (p.presets().loadPresetFile (path)); } },
        { "3 GB preset by path", "Presets/huge.wbm", 3 * gigabyte, [] (PresetTestProcessor& p, const juce::String& path)
          { EXPECT_FALSE (p.presets().loadPresetFile (path)); } },
        // The arrows keep a stored path that is not in the tree and load it again.
        { "3 GB preset stepped to from outside the root", "elsewhere/huge.wbm", 3 * gigabyte, [] (PresetTestProcessor& p, const juce::String& path)
          {
              auto& presets = p.presets();
              p.temp.write ("Presets/Other.wbm");
              presets.presetPath = path;
              // Stepping from outside the tree returns the stored path unchanged, and that path
              // must then be refused.
              ASSERT_EQ (presets.getNextPrevFile (1, &presets.presetPath, "Load Preset", ".wbm", "Presets", "Preset"), 1);
              EXPECT_FALSE (presets.loadPresetFile (presets.presetPath));
          } },
        { "3 GB sub-preset from the browser", "SubPresets/huge.Tsp", 3 * gigabyte, [] (PresetTestProcessor& p, const juce::String&)
          {
              p.dialogs->chooseItem ("huge");
              p.presets().loadSubPreset (0);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PresetTestProcessor p;
        const auto path = p.path (c.file);

        setParameter (p.processor, "echoMix", 0.25f);
        setParameter (p.processor, "bandSplitter", 0.25f);
        auto head = p.stateBlock();

        // For a sub-preset the head is replaced by a four-byte tag and ten floats of 0.75 in place
        // of the state block.
        if (juce::String (c.file).endsWith (".Tsp"))
        {
            juce::MemoryOutputStream values;
            values.write ("WBMX", 4);

            for (int i = 0; i < 10; ++i)
                values.writeFloat (0.75f);

            head = values.getMemoryBlock();
        }

        // The head was captured at 0.25, and the live values are now 0.5. If any part of the head
        // were applied, the values would no longer match.
        setParameter (p.processor, "echoMix", 0.5f);
        setParameter (p.processor, "bandSplitter", 0.5f);
        const auto before = std::make_pair (parameterValue (p.processor, "echoMix"), parameterValue (p.processor, "bandSplitter"));
        writeSparse (path, head, c.size);
        // The test stops if the filesystem did not report the full sparse size, because the case
        // would then not test an oversized file.
        ASSERT_EQ (juce::File (path).getSize(), (juce::int64) c.size);

        const auto start = juce::Time::getMillisecondCounterHiRes();
        c.load (p, path);

        // The time bound, together with the unchanged values and name, shows the file was turned
        // away without being read.
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 5000.0);
        EXPECT_EQ (std::make_pair (parameterValue (p.processor, "echoMix"), parameterValue (p.processor, "bandSplitter")), before);
        EXPECT_EQ (p.presets().presetName, "Untitled");
    }
}
} // namespace
