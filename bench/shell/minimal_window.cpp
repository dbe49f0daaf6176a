// The smallest WebKitGTK window that does what the shell does for one page: a 1280 × 800 window with a
// web view loading lgv://localhost/ from the same embedded asset table, and a bare echo handler on the
// same script-message channel. The shell benchmarks measure lingvale beside it in the same run.
//   shell-minimal-window [--automation]
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "platform/assets.hpp"
#include "platform/content_type.hpp"

namespace {

WebKitWebView* view = nullptr;

void serve(WebKitURISchemeRequest* request, gpointer) {
  // Each file is unpacked once and then served from memory: the least a scheme handler can do.
  static std::map<std::string, std::string> unpacked;
  std::string path = webkit_uri_scheme_request_get_path(request);
  if (path.empty() || path == "/") path = "/index.html";
  auto it = unpacked.find(path);
  if (it == unpacked.end()) {
    auto asset = lgv::resolve_asset(path);
    if (!asset) {
      GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, asset.error().c_str());
      webkit_uri_scheme_request_finish_error(request, error);
      g_error_free(error);
      return;
    }
    it = unpacked.emplace(path, std::move(asset->bytes)).first;
  }
  GInputStream* stream =
      g_memory_input_stream_new_from_data(it->second.data(), static_cast<gssize>(it->second.size()), nullptr);
  const std::string type{lgv::content_type_for(path, it->second)};
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(it->second.size()), type.c_str());
  g_object_unref(stream);
}

gboolean echo(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer) {
  char* text = jsc_value_to_string(message);
  JSCValue* value = jsc_value_new_string(jsc_value_get_context(message), text);
  webkit_script_message_reply_return_value(reply, value);
  g_object_unref(value);
  g_free(text);
  return TRUE;
}

WebKitWebView* automation_view(WebKitAutomationSession*, gpointer) {
  return view;
}

void automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "MinimalWindow");
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(automation_view), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  const bool automation = argc > 1 && std::strcmp(argv[1], "--automation") == 0;
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "shell-minimal-window: cannot open a display\n");
    return 101;
  }
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Minimal window");
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  WebKitWebContext* context = webkit_web_context_new();
  webkit_web_context_register_uri_scheme(context, "lgv", serve, nullptr, nullptr);
  webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context),
                                                        "lgv");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(
      webkit_web_context_get_security_manager(context), "lgv");
  if (automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(automation_started), nullptr);
  }
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "lgv", nullptr);
  g_signal_connect(content, "script-message-with-reply-received::lgv", G_CALLBACK(echo), nullptr);

  view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                      content, "is-controlled-by-automation", automation ? TRUE : FALSE,
                                      nullptr));
  if (automation) g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), window);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  webkit_web_view_load_uri(view, "lgv://localhost/");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
