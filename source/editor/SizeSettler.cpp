#include "SizeSettler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// The nearest allowed size: bring the box within the limits, as the constrainer does first, then
// take the largest size at the fixed ratio that fits inside it. From a size on the ratio the
// constrainer would instead keep the side that moved more and could grow past the box; fitting
// inside is what JUCE's VST3 view answers to the host's size check (single precision, rounded up to
// whole pixels), so a host that checks first and one that just sets a size end alike, and the editor
// never overhangs the host's window. Every size the constrainer gives a drag of the corner is left
// as it is, so the sizes earlier sessions stored open unchanged.
juce::Rectangle<int> settledSize (const juce::ComponentBoundsConstrainer& constrainer, juce::Rectangle<int> offered)
{
    auto width = juce::jlimit ((float) constrainer.getMinimumWidth(), (float) constrainer.getMaximumWidth(), (float) offered.getWidth());
    auto height = juce::jlimit ((float) constrainer.getMinimumHeight(), (float) constrainer.getMaximumHeight(), (float) offered.getHeight());
    const auto ratio = (float) constrainer.getFixedAspectRatio();

    // While the editor is being built the ratio may not be set yet; the limits still hold.
    if (ratio > 0.0f)
    {
        if (width / height > ratio)
            width = height * ratio;
        else
            height = width / ratio;
    }

    return { (int) std::ceil (width), (int) std::ceil (height) };
}
} // namespace

SizeSettler::SizeSettler (juce::AudioProcessorEditor& e)
    : editor (e)
{
}

SizeSettler::~SizeSettler()
{
    stopTimer();
}

bool SizeSettler::answersLastRequest (juce::Rectangle<int> offered) const
{
    return ! lastRequest.isEmpty() && std::abs (offered.getWidth() - lastRequest.getWidth()) <= answerSlack && std::abs (offered.getHeight() - lastRequest.getHeight()) <= answerSlack;
}

bool SizeSettler::settle()
{
    // The editor's own change of size below: its resized() lays out the children.
    if (settingOwnSize)
        return false;

    const auto offered = editor.getLocalBounds();
    const auto* constrainer = editor.getConstrainer();

    if (constrainer == nullptr)
        return false;

    // Only a size from the user buys requests: a host's answer to a request lands near what was
    // asked, and a window held at its own size, or a host that answers further off, offers sizes
    // already seen. So no host keeps the exchange going for ever, while each new size from the user
    // is answered afresh. A size on the ratio that answers nothing, as the one that ends a maximise,
    // is the user's too, and as the editor takes it as it is, what was seen before no longer counts.
    const auto settled = settledSize (*constrainer, offered);
    const auto answer = answersLastRequest (offered);

    if (settled == offered && ! answer)
        offeredSizes.clear();

    if (std::find (offeredSizes.begin(), offeredSizes.end(), offered) == offeredSizes.end())
    {
        if (! answer)
            requestsLeft = requestsPerUsersSize;

        if (offeredSizes.size() == maxOfferedSizes)
            offeredSizes.erase (offeredSizes.begin());

        offeredSizes.push_back (offered);
    }

    if (settled == offered)
        return false;

    {
        const juce::ScopedValueSetter<bool> ownSize (settingOwnSize, true);
        editor.setSize (settled.getWidth(), settled.getHeight());
    }

    // Without a parent there is no host window yet; it takes the editor's size when it embeds it.
    if (editor.getParentComponent() != nullptr)
        startTimer (quietMilliseconds);

    return true;
}

void SizeSettler::timerCallback()
{
    stopTimer();

    // JUCE's VST3 view passes a change of the editor's bounds on to the host's window, except while
    // it sizes the editor itself, as it does when the host's window offered the size; so the news
    // goes out once that is over. A window that fits the editor by now has followed already.
    auto* parent = editor.getParentComponent();

    if (parent == nullptr || requestsLeft == 0 || parent->getLocalArea (&editor, editor.getLocalBounds()) == parent->getLocalBounds())
        return;

    --requestsLeft;
    lastRequest = editor.getLocalBounds();
    parent->childBoundsChanged (&editor);
}
