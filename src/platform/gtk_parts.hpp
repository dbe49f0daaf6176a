#pragma once
// Pieces of the shell that speak GTK/WebKit; private to src/platform.
#include <webkit2/webkit2.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/assets.hpp"

namespace lgv::gtk {

using PageCall = std::function<std::string(std::string_view)>;

// Serves lgv://localhost/… from the asset table; registers the scheme secure and CORS-enabled.
void register_app_scheme(WebKitWebContext* context, AssetTable assets);

// Serves lgv-card://localhost/<encoded path> from cards_dir alone, to pages on the app's origin (or
// dev_origin, see is_page_uri); registered secure and CORS-enabled. dev_origin must outlive the context.
void register_card_scheme(WebKitWebContext* context, const std::filesystem::path& cards_dir,
                          const std::string* dev_origin);

// Injects window.__LGV__ and answers its messages through page_call, and those it refuses itself
// through refusal (message -> envelope); both and dev_origin (see is_page_uri) must outlive the view.
void attach_bridge(WebKitUserContentManager* content, WebKitWebView* view, const PageCall* page_call,
                   const PageCall* refusal, const std::string* dev_origin);

// Keeps the main frame on the app; http(s) links and window.open go to the system browser.
void attach_navigation_policy(WebKitWebView* view, const std::string* dev_origin);

// Shows the page's alert and confirm boxes as dialogs of `window`: its title, modal, sized to the text.
void attach_script_dialogs(WebKitWebView* view, GtkWindow* window);

// Starts xdg-open on an http(s) address without a shell; the child is reaped when it ends.
bool open_in_system_browser(std::string_view uri);

// GObject reference holder.
template <class T>
class Ref {
 public:
  Ref() = default;
  explicit Ref(T* p) : p_(p) {}
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() {
    if (p_) g_object_unref(p_);
  }
  T* get() const { return p_; }
  T* release() {
    T* p = p_;
    p_ = nullptr;
    return p;
  }

 private:
  T* p_ = nullptr;
};

}  // namespace lgv::gtk
