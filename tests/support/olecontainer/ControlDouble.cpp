// A stand-in for the outside control library, built as a DLL and loaded,
// registered and made through COM by the player as the real one would be.
// Its component answers "AttachToWebInterface", "GetWebDispatchPtr" and
// "m_HWND"; the web browser it hands out answers "Navigate", "Stop",
// "GoBack", "GoForward", "GoHome" and "Busy", writes every call into a log
// that the tests read through controlDoubleLog, and paints its window in
// PageColour with the last address once it has navigated. "Busy" reads true
// six times after each navigation, then false.
#include <windows.h>

#include <ole2.h>
#include <oleauto.h>

#include <cstring>
#include <string>

#include "core/app/VRSControlLibrary.h"

namespace {

constexpr COLORREF PageColour = RGB(0x20, 0x80, 0x40);
constexpr const char* WindowClass = "VRSBrowserDouble";
constexpr int BusyReadsAfterNavigate = 6;

HMODULE module = nullptr;
std::string callLog;
std::string lastAddress;
int busyReadsLeft = 0;

void Log(const std::string& call) { callLog += call + "\n"; }

std::string Narrow(const wchar_t* text) {
    std::string narrow;
    for (; text && *text; ++text)
        narrow += char(*text);
    return narrow;
}

LRESULT CALLBACK BrowserWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT)
        return DefWindowProcA(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    HBRUSH brush = CreateSolidBrush(lastAddress.empty() ? RGB(255, 255, 255) : PageColour);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, lastAddress.c_str(), -1, &client, DT_SINGLELINE | DT_LEFT | DT_TOP);
    EndPaint(window, &paint);
    return 0;
}

// IUnknown and the parts of IDispatch that no caller here uses.
class Dispatch : public IDispatch {
public:
    virtual ~Dispatch() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id != IID_IUnknown && id != IID_IDispatch) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        if (count != 1)
            return E_INVALIDARG;
        const std::string name = Narrow(names[0]);
        for (int i = 0; Names()[i]; ++i) {
            if (name == Names()[i]) {
                ids[0] = i + 1;
                return S_OK;
            }
        }
        ids[0] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }

protected:
    // The names answered, ids from 1 in this order; the list ends with null.
    virtual const char* const* Names() const = 0;

private:
    ULONG references = 1;
};

class WebBrowser : public Dispatch {
public:
    explicit WebBrowser(HWND host) {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = BrowserWindowProc;
        windowClass.hInstance = module;
        windowClass.lpszClassName = WindowClass;
        RegisterClassA(&windowClass);
        RECT client;
        GetClientRect(host, &client);
        window = CreateWindowExA(0, WindowClass, "", WS_CHILD | WS_VISIBLE, 0, 0, client.right, client.bottom, host,
                                 nullptr, module, nullptr);
    }
    HWND GetWindow() const { return window; }

    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT* result,
                                     EXCEPINFO*, UINT*) override {
        static const char* const methods[] = {"Navigate", "Stop", "GoBack", "GoForward", "GoHome"};
        if (id == 1) {
            if (parameters->cArgs != 1 || parameters->rgvarg[0].vt != VT_BSTR)
                return DISP_E_BADPARAMCOUNT;
            lastAddress = Narrow(parameters->rgvarg[0].bstrVal);
            Log("Navigate " + lastAddress);
            busyReadsLeft = BusyReadsAfterNavigate;
            InvalidateRect(window, nullptr, TRUE);
            return S_OK;
        }
        if (id >= 2 && id <= 5) {
            Log(methods[id - 1]);
            return S_OK;
        }
        if (id == 6 && result) {
            Log("Busy");
            VariantInit(result);
            result->vt = VT_BOOL;
            result->boolVal = busyReadsLeft > 0 ? VARIANT_TRUE : VARIANT_FALSE;
            if (busyReadsLeft > 0)
                --busyReadsLeft;
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }

protected:
    const char* const* Names() const override {
        static const char* const names[] = {"Navigate", "Stop", "GoBack", "GoForward", "GoHome", "Busy", nullptr};
        return names;
    }

private:
    HWND window = nullptr;
};

class Container : public Dispatch {
public:
    ~Container() override {
        if (browser)
            browser->Release();
    }

    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT* result,
                                     EXCEPINFO*, UINT*) override {
        if (id == 1) {
            if (parameters->cArgs != 1 || parameters->rgvarg[0].vt != VT_I4)
                return DISP_E_BADPARAMCOUNT;
            Log("AttachToWebInterface");
            if (!browser)
                browser = new WebBrowser(reinterpret_cast<HWND>(intptr_t(parameters->rgvarg[0].lVal)));
            return S_OK;
        }
        if (!browser || !result)
            return E_FAIL;
        VariantInit(result);
        if (id == 2) {
            result->vt = VT_DISPATCH;
            result->pdispVal = browser;
            browser->AddRef();
            return S_OK;
        }
        if (id == 3) {
            result->vt = VT_I4;
            result->lVal = LONG(reinterpret_cast<intptr_t>(browser->GetWindow()));
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }

protected:
    const char* const* Names() const override {
        static const char* const names[] = {"AttachToWebInterface", "GetWebDispatchPtr", "m_HWND", nullptr};
        return names;
    }

private:
    WebBrowser* browser = nullptr;
};

class Factory : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id != IID_IUnknown && id != IID_IClassFactory) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = this;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID id, void** object) override {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        auto* made = new Container;
        const HRESULT result = made->QueryInterface(id, object);
        made->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

Factory factory;

std::string ClassKey() {
    wchar_t text[64] = {};
    StringFromGUID2(VRSControlLibrary::ContainerClassId, text, 64);
    return "CLSID\\" + Narrow(text) + "\\InprocServer32";
}

} // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*) {
    if (reason == DLL_PROCESS_ATTACH)
        module = instance;
    return TRUE;
}

__declspec(dllexport) HRESULT __stdcall DllRegisterServer() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(module, path, MAX_PATH);
    HKEY key;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, ClassKey().c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return E_FAIL;
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path), DWORD(std::strlen(path) + 1));
    const char model[] = "Apartment";
    RegSetValueExA(key, "ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>(model), sizeof model);
    RegCloseKey(key);
    Log("DllRegisterServer");
    return S_OK;
}

__declspec(dllexport) HRESULT __stdcall DllGetClassObject(REFCLSID id, REFIID interfaceId, void** object) {
    if (id != VRSControlLibrary::ContainerClassId) {
        *object = nullptr;
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    return factory.QueryInterface(interfaceId, object);
}

__declspec(dllexport) HRESULT __stdcall DllCanUnloadNow() { return S_FALSE; }

// The calls so far, one a line.
__declspec(dllexport) const char* __stdcall controlDoubleLog() { return callLog.c_str(); }
}
