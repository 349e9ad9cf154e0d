// The desktop's opener on Windows: ShellExecuteW's "open" verb, which
// starts the folder's or the address's handler and returns; the target is
// one argument, no command line is made of it.
#include "platform/platform.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include "platform/win32/wide.h"

namespace platform {

bool open_with_desktop(const std::string& target) {
  // Shell extensions behind the verb may need COM on this thread.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const std::wstring w = win32::to_wide(target);
  const HINSTANCE rc = ShellExecuteW(nullptr, L"open", w.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  if (SUCCEEDED(com)) CoUninitialize();
  return reinterpret_cast<INT_PTR>(rc) > 32;
}

}  // namespace platform
