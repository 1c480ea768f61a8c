/*
 * Finds the plug-in's VST3 module, already loaded, with dlopen and RTLD_NOLOAD, makes a second
 * edit controller from its factory, connects that controller to the hosted component, and embeds
 * the controller's editor view in an X11-embedding JUCE window. A Frame given to the view handles
 * resizeView by recording each request and then applying it in the way the setter methods last
 * configured: at once, later and trimmed, restored to a kept size, or followed by reoffers of the
 * last size set through resizeWindow. The Frame also gives the plug-in a RunLoop that puts its
 * descriptor and timer callbacks on JUCE's Linux event loop. The destructor undoes attach, frame,
 * connection, controller and module in that order.
 */
#include "HostedView.h"

#include <dlfcn.h>

#include <functional>

#include <algorithm>
#include <list>
#include <map>
#include <utility>

namespace warbloom::hosting
{
using namespace Steinberg;

namespace
{
bool sameInterface (const TUID asked, const FUID& wanted)
{
    // The raw TUID the plug-in passes is compared byte for byte with the FUID's TUID form.
    return FUnknownPrivate::iidEqual (asked, wanted.toTUID());
}

juce::File moduleBinary (const juce::File& bundle)
{
    // Searches every folder under Contents and takes the first .so found; with none it returns a
    // default File.
    const auto binaries = bundle.getChildFile ("Contents").findChildFiles (juce::File::findFiles, true, "*.so");
    return binaries.isEmpty() ? juce::File() : binaries.getFirst();
}
} // namespace

Vst::IComponent* hostedComponent (HostedPlugin& plugin)
{
    // JUCE calls visitVST3Client only for a VST3 instance, so any other format leaves the pointer
    // null.
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Vst::IComponent* component = nullptr;
    } visitor;

    plugin.processor().getExtensions (visitor);
    return visitor.component;
}

// Once the view is attached, the plug-in's JUCE runs its messages on the host's thread through
// these file-descriptor and timer callbacks.
class HostedView::RunLoop final : public Linux::IRunLoop
{
public:
    RunLoop() = default;

    ~RunLoop()
    {
        // Each descriptor still registered loses its JUCE callback here, because that callback
        // captures this.
        for (const auto& entry : handlersByFd)
            juce::LinuxEventLoop::unregisterFdCallback (entry.first);
    }

    tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        if (handler == nullptr)
            return kInvalidArgument;

        // operator[] makes an empty list on first use, so the JUCE callback below is registered
        // only once per descriptor.
        auto& handlers = handlersByFd[fd];

        if (handlers.empty())
            juce::LinuxEventLoop::registerFdCallback (fd, [this] (int ready)
                                                      {
                                                          // A handler may re-register its descriptors while it runs.
                                                          const auto current = handlersByFd[ready];
                                                          // Iterating over a copy keeps the loop valid when
                                                          // onFDIsSet adds or removes handlers.
                                                          for (auto* h : current)
                                                              h->onFDIsSet (ready); });

        // Nothing checks for duplicates, so a handler registered twice on one descriptor runs
        // twice. Unregistering removes every copy.
        handlers.push_back (handler);
        return kResultTrue;
    }

    tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override
    {
        // The handler is removed from every descriptor. A descriptor left with no handlers loses
        // its JUCE callback and its map entry, and erase returns the next entry.
        for (auto entry = handlersByFd.begin(); entry != handlersByFd.end();)
        {
            auto& handlers = entry->second;
            handlers.erase (std::remove (handlers.begin(), handlers.end(), handler), handlers.end());

            if (handlers.empty())
            {
                juce::LinuxEventLoop::unregisterFdCallback (entry->first);
                entry = handlersByFd.erase (entry);
            }
            else
            {
                ++entry;
            }
        }

        return kResultTrue;
    }

    tresult PLUGIN_API registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) override
    {
        if (handler == nullptr || milliseconds == 0)
            return kInvalidArgument;

        // A std::list builds each TimerCall in place and never moves it, so a running juce::Timer
        // keeps its address.
        timers.emplace_back (handler, (int) milliseconds);
        return kResultTrue;
    }

    tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler* handler) override
    {
        // Each timer of the handler is destroyed, and the destructor stops it.
        timers.remove_if ([handler] (const TimerCall& timer)
                          { return timer.handler == handler; });
        return kResultTrue;
    }

    // Owned by the view's host, which outlives every use the plug-in makes of it.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    // Only the frame hands out this object, so no interface is offered from it, not even FUnknown.
    tresult PLUGIN_API queryInterface (const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }

private:
    // A timer starts when it is constructed and stops when it is destroyed, so removing it from
    // the list ends its callbacks. They run on the message thread.
    struct TimerCall : private juce::Timer
    {
        TimerCall (Linux::ITimerHandler* h, int interval)
            : handler (h)
        {
            startTimer (interval);
        }

        ~TimerCall() override { stopTimer(); }

        void timerCallback() override { handler->onTimer(); }

        Linux::ITimerHandler* handler;
    };

    std::map<Linux::FileDescriptor, std::vector<Linux::IEventHandler*>> handlersByFd;
    std::list<TimerCall> timers;
};

class HostedView::Frame final : public IPlugFrame
{
public:
    explicit Frame (HostedView& o)
        : owner (o)
    {
    }

    tresult PLUGIN_API resizeView (IPlugView* requester, ViewRect* size) override
    {
        // Only the view this host made may resize it. The rect's offsets are dropped and only
        // width and height are passed on.
        if (requester != owner.view || size == nullptr)
            return kInvalidArgument;

        return owner.resizeRequested ({ size->getWidth(), size->getHeight() });
    }

    tresult PLUGIN_API queryInterface (const TUID asked, void** obj) override
    {
        // On Linux the plug-in asks its frame for IRunLoop, and this is how it finds one.
        if (sameInterface (asked, Linux::IRunLoop::iid))
        {
            *obj = &runLoop;
            return kResultTrue;
        }

        if (sameInterface (asked, IPlugFrame::iid) || sameInterface (asked, FUnknown::iid))
        {
            *obj = this;
            return kResultTrue;
        }

        *obj = nullptr;
        return kNoInterface;
    }

    // The ref count is fixed because the HostedView owns the Frame, and its destructor clears the
    // view's frame before releasing the view.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    HostedView& owner;
    RunLoop runLoop;
};

std::unique_ptr<HostedView> HostedView::create (HostedPlugin& plugin, juce::String& error)
{
    auto* component = hostedComponent (plugin);
    const auto binary = moduleBinary (HostedPlugin::builtBundle());

    // JUCE's hosting has the module open already; this only finds it.
    auto* module = dlopen (binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_NOLOAD);

    if (component == nullptr || module == nullptr)
    {
        error = "the hosted component or its module is not there";
        return nullptr;
    }

    using GetFactory = IPluginFactory*(PLUGIN_API*) ();
    // GetPluginFactory is the VST3 module's exported entry point. A missing symbol is treated as
    // having no factory.
    auto* getFactory = reinterpret_cast<GetFactory> (dlsym (module, "GetPluginFactory"));
    auto* factory = getFactory != nullptr ? getFactory() : nullptr;

    TUID controllerClass {};
    Vst::IEditController* controller = nullptr;

    // The checks short-circuit in order. On any failure the factory is released and the handle
    // from dlopen is closed, so nothing is left held.
    if (factory == nullptr || component->getControllerClassId (controllerClass) != kResultTrue || factory->createInstance (controllerClass, Vst::IEditController::iid, (void**) &controller) != kResultOk || controller == nullptr)
    {
        error = "no edit controller could be made";
        if (factory != nullptr)
            factory->release();
        dlclose (module);
        return nullptr;
    }

    // The controller is initialized with no host context.
    controller->initialize (nullptr);

    // Only the controller learns of the component: the hosted instance keeps its own pairing.
    Vst::IConnectionPoint* controllerConnection = nullptr;
    Vst::IConnectionPoint* componentConnection = nullptr;
    // The controller's interface is released at once. The component's interface is kept until the
    // destructor uses it to disconnect.
    controller->queryInterface (Vst::IConnectionPoint::iid, (void**) &controllerConnection);
    component->queryInterface (Vst::IConnectionPoint::iid, (void**) &componentConnection);

    if (controllerConnection != nullptr && componentConnection != nullptr)
        controllerConnection->connect (componentConnection);

    if (controllerConnection != nullptr)
        controllerConnection->release();

    auto* view = controller->createView (Vst::ViewType::kEditor);

    if (view == nullptr)
        error = "the controller made no editor view";

    // When there is no view, the object is still built and then dropped, so its destructor
    // releases the controller, connection, factory and module, and create returns null with the
    // error set.
    auto hosted = std::unique_ptr<HostedView> (new HostedView (module, factory, controller, componentConnection, view));
    return view != nullptr ? std::move (hosted) : nullptr;
}

HostedView::HostedView (void* m, IPluginFactory* f, Vst::IEditController* c, Vst::IConnectionPoint* cc, IPlugView* v)
    : module (m), factory (f), controller (c), componentConnection (cc), view (v), frame (std::make_unique<Frame> (*this))
{
    window.setUsingNativeTitleBar (true);
    window.setResizable (false, false);

    // The frame is set before show, so resize requests and the run loop are available from the
    // moment the view is attached.
    if (view != nullptr)
        view->setFrame (frame.get());
}

HostedView::~HostedView()
{
    if (view != nullptr)
    {
        // removed() is called only if attached() succeeded in show.
        if (attached)
            view->removed();

        view->setFrame (nullptr);
        view->release();
    }

    // embedded is not owned by the window, so it is detached here before either member is
    // destroyed.
    window.clearContentComponent();

    Vst::IConnectionPoint* controllerConnection = nullptr;
    // This query takes a new reference, which is released below along with the one kept from
    // create.
    controller->queryInterface (Vst::IConnectionPoint::iid, (void**) &controllerConnection);

    if (controllerConnection != nullptr && componentConnection != nullptr)
        controllerConnection->disconnect (componentConnection);

    for (auto* connection : { controllerConnection, componentConnection })
        if (connection != nullptr)
            connection->release();

    controller->terminate();
    controller->release();
    factory->release();
    dlclose (module);
}

void HostedView::show()
{
    embedded.setSize (viewSize().getWidth(), viewSize().getHeight());
    window.setContentNonOwned (&embedded, true);
    window.setTopLeftPosition (40, 40);
    window.setVisible (true);

    // The window is sized to the view's own size before the X11 window ID is handed over. attached
    // records whether the view accepted it.
    attached = view->attached ((void*) embedded.getHostWindowID(), kPlatformTypeX11EmbedWindowID) == kResultTrue;
}

juce::Rectangle<int> HostedView::viewSize()
{
    ViewRect size {};
    view->getSize (&size);
    return { size.getWidth(), size.getHeight() };
}

juce::Rectangle<int> HostedView::windowSize() const
{
    return embedded.getLocalBounds();
}

juce::Rectangle<int> HostedView::checkedSize (int width, int height)
{
    ViewRect size { 0, 0, width, height };
    // checkSizeConstraint may change the rect in place. Its result code is ignored, so the rect is
    // returned either way.
    view->checkSizeConstraint (&size);
    return { size.getWidth(), size.getHeight() };
}

void HostedView::resizeWindow (int width, int height)
{
    // The reoffer count restarts for each new size. For example, with reoffersPerPointerSize 2,
    // after resizeWindow(500, 300) the next two requests each queue another offer of 500x300.
    pointerSize = juce::Rectangle<int> (width, height);
    reoffersLeft = reoffersPerPointerSize;
    setWindowAndTellView ({ width, height });
}

void HostedView::keepWindowAt (juce::Rectangle<int> size)
{
    keptSize = size;
}

void HostedView::stopKeepingWindow()
{
    keptSize.reset();
}

void HostedView::answerRequestsLaterSmallerBy (int narrower, int shorter)
{
    answerNarrowerBy = narrower;
    answerShorterBy = shorter;
}

void HostedView::reofferPointerSizeAfterFollowing (int timesPerSize)
{
    reoffersPerPointerSize = timesPerSize;
    // These setters change only the count per size. A count already running changes at the next
    // resizeWindow.
    followedSizeAfterReoffer = false;
}

void HostedView::reofferPointerSizeBeforeTheFollowedOne (int timesPerSize)
{
    reoffersPerPointerSize = timesPerSize;
    followedSizeAfterReoffer = true;
}

const std::vector<juce::Rectangle<int>>& HostedView::resizeRequests() const
{
    return requests;
}

void HostedView::setWindowAndTellView (juce::Rectangle<int> size)
{
    embedded.setSize (size.getWidth(), size.getHeight());
    // The embedded X window gets its new bounds before onSize tells the view.
    embedded.updateEmbeddedBounds();

    ViewRect rect { 0, 0, size.getWidth(), size.getHeight() };
    view->onSize (&rect);
}

void HostedView::later (std::function<void()> step)
{
    // embedded is a member, so once the HostedView is destroyed the SafePointer is null and queued
    // steps do nothing.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<juce::Component> (&embedded), step = std::move (step)]
                                     {
                                         if (safe != nullptr)
                                             step(); });
}

tresult HostedView::resizeRequested (juce::Rectangle<int> size)
{
    // Steps are queued in this order: the answer, the kept size, the pointer size, then the
    // followed size. For example, with trims of 10 and 4, a request for 800x600 is answered later
    // with 790x596.
    requests.push_back (size);

    // The host takes the size and confirms it to the view, as JUCE's own host does.
    if (answerNarrowerBy == 0 && answerShorterBy == 0)
        setWindowAndTellView (size);
    else
        later ([this, answer = size.withTrimmedRight (answerNarrowerBy).withTrimmedBottom (answerShorterBy)]
               { setWindowAndTellView (answer); });

    // The kept size goes through resizeWindow, so it also becomes the pointer size and restarts
    // the reoffer count.
    if (keptSize.has_value())
        later ([this, kept = *keptSize]
               { resizeWindow (kept.getWidth(), kept.getHeight()); });

    if (pointerSize.has_value() && reoffersLeft > 0)
    {
        // reoffersLeft drops when a reoffer is queued, not when it runs.
        --reoffersLeft;
        later ([this, pointer = *pointerSize]
               { setWindowAndTellView (pointer); });

        if (followedSizeAfterReoffer)
            later ([this, size]
                   { setWindowAndTellView (size); });
    }

    // Each request is accepted, even when the size later set differs from it.
    return kResultTrue;
}
} // namespace warbloom::hosting
