// The password watcher's two halves under Wine: the focus handler asks the focused element
// whether it is a password field and posts the answer from UI Automation's thread; the watcher
// hands changes (only changes) to its callback on the GUI thread. Whether Wine's UI Automation
// raises focus events at all decides only whether the watcher says it is watching.

#include "host/platform/win32/uia_focus_handler.h"
#include "host/platform/win32/uia_password_watcher.h"

#include "message_pump.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace tocko::host::win32 {
namespace {

// An element that answers IsPassword (or fails to answer, like one whose program has gone).
class FakeElement : public uia::IUIAutomationElement {
public:
    explicit FakeElement(HRESULT result, VARIANT_BOOL password) : result_(result), password_(password) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE unused0() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE unused1() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE unused2() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE unused3() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE unused4() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE unused5() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE unused6() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCurrentPropertyValue(int propertyId, VARIANT* value) override {
        asked = propertyId;
        if (FAILED(result_)) return result_;
        value->vt = VT_BOOL;
        value->boolVal = password_;
        return S_OK;
    }
    int asked = 0;

private:
    HRESULT result_;
    VARIANT_BOOL password_;
};

TEST(UiaPasswordWatcher, FocusAnswersReachTheGuiThreadAsChanges) {
    std::vector<bool> changes;
    UiaPasswordWatcher watcher([&](bool inField) { changes.push_back(inField); });
    ASSERT_NE(watcher.window(), nullptr);
    std::printf("UI Automation focus events here: %s\n", watcher.watching() ? "yes" : "no");

    auto* handler = new UiaFocusHandler(watcher.window(), UiaPasswordWatcher::kFocusMessage);
    const struct {
        const char* name;
        HRESULT result;
        VARIANT_BOOL password;
    } focusSteps[] = {
        {"plain field", S_OK, VARIANT_FALSE},
        {"password field", S_OK, VARIANT_TRUE},
        {"password field again", S_OK, VARIANT_TRUE},
        {"element that cannot answer", E_FAIL, VARIANT_TRUE},
        {"password field after it", S_OK, VARIANT_TRUE},
    };
    // Called from another thread, as UI Automation does.
    std::thread automation([&] {
        for (const auto& step : focusSteps) {
            FakeElement element(step.result, step.password);
            handler->HandleFocusChangedEvent(&element);
            EXPECT_EQ(element.asked, uia::kIsPasswordPropertyId) << step.name;
        }
    });
    automation.join();
    EXPECT_TRUE(pumpUntil([&] { return changes.size() == 3; }));
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
    handler->Release();
}

TEST(UiaPasswordWatcher, TheHandlerIsAComObjectOfItsOwnInterface) {
    auto* handler = new UiaFocusHandler(nullptr, UiaPasswordWatcher::kFocusMessage);
    void* asked = nullptr;
    EXPECT_EQ(handler->QueryInterface(uia::kIidFocusChangedEventHandler, &asked), S_OK);
    EXPECT_EQ(asked, static_cast<uia::IUIAutomationFocusChangedEventHandler*>(handler));
    EXPECT_EQ(handler->QueryInterface(IID_IDispatch, &asked), E_NOINTERFACE);
    EXPECT_EQ(asked, nullptr);
    EXPECT_EQ(handler->Release(), 1u);
    EXPECT_EQ(handler->Release(), 0u);
}

}  // namespace
}  // namespace tocko::host::win32
