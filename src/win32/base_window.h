// The object behind a window. A class T that derives from BaseWindow<T>
// registers its window class with RegisterWindowClass and creates its
// window with MakeWindow; from WM_NCCREATE on, every message of the window
// goes to T::HandleMessage(UINT, WPARAM, LPARAM) of that object, the
// messages before to DefWindowProc. After WM_NCDESTROY, or once the object
// is gone, the window no longer reaches it.
#pragma once

#include <windows.h>

namespace kavex {

template <class T>
class BaseWindow {
 public:
  BaseWindow(const BaseWindow&) = delete;
  BaseWindow& operator=(const BaseWindow&) = delete;

  // The window; null before it is created and after it is destroyed.
  HWND Handle() const { return hwnd_; }

  // Registers the window class `name` of T's windows, with the arrow
  // cursor, `background` (null: none) and the class styles `style`
  // (CS_DBLCLKS for double clicks). False when the class could not be
  // registered.
  static bool RegisterWindowClass(HINSTANCE instance, const wchar_t* name, HBRUSH background,
                                  UINT style = 0) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    return RegisterClassExW(&wc) != 0;
  }

 protected:
  BaseWindow() = default;
  ~BaseWindow() {
    if (hwnd_) SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  }

  // CreateWindowExW for this object, with a class registered through
  // RegisterWindowClass. The window, also in Handle(); null on failure.
  HWND MakeWindow(DWORD exStyle, const wchar_t* cls, const wchar_t* caption, DWORD style, int x,
                  int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance) {
    hwnd_ = CreateWindowExW(exStyle, cls, caption, style, x, y, width, height, parent, menu,
                            instance, static_cast<T*>(this));
    return hwnd_;
  }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    T* self = nullptr;
    if (msg == WM_NCCREATE) {
      self = static_cast<T*>(reinterpret_cast<const CREATESTRUCTW*>(lp)->lpCreateParams);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
      if (self) static_cast<BaseWindow*>(self)->hwnd_ = hwnd;
    } else {
      self = reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    }
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    const LRESULT result = self->HandleMessage(msg, wp, lp);
    if (msg == WM_NCDESTROY) {
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      static_cast<BaseWindow*>(self)->hwnd_ = nullptr;
    }
    return result;
  }

  HWND hwnd_ = nullptr;
};

}  // namespace kavex
