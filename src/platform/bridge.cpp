// The page bridge: window.__LGV__ at document start, and the host side of its message channel.
#include <jsc/jsc.h>

#include <string>

#include "platform/app_origin.hpp"
#include "platform/bridge_script.hpp"
#include "platform/gtk_parts.hpp"

namespace lgv::gtk {
namespace {

struct BridgeData {
  WebKitWebView* view;
  const PageCall* page_call;
  const PageCall* refusal;
  const std::string* dev_origin;
};

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                    gpointer user_data) {
  const auto* data = static_cast<const BridgeData*>(user_data);
  std::string answer;
  const char* page = webkit_web_view_get_uri(data->view);
  if (page == nullptr || !is_page_uri(page, *data->dev_origin)) {
    // Only the app's own pages may reach the host's commands.
    answer = (*data->refusal)("the host answers only lgv://localhost pages");
  } else if (!jsc_value_is_string(message)) {
    answer = (*data->refusal)("invalid request: expected one JSON text");
  } else {
    char* text = jsc_value_to_string(message);
    answer = (*data->page_call)(text ? std::string_view{text} : std::string_view{});
    g_free(text);
  }
  // From bytes the engine takes ASCII text in one copy; from a C string it first widens every
  // character to UTF-16, tens of milliseconds for a megabyte.
  auto* owned = new std::string(std::move(answer));
  GBytes* bytes = g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
  Ref<JSCValue> value{jsc_value_new_string_from_bytes(jsc_value_get_context(message), bytes)};
  g_bytes_unref(bytes);
  webkit_script_message_reply_return_value(reply, value.get());
  return TRUE;
}

}  // namespace

void attach_bridge(WebKitUserContentManager* content, WebKitWebView* view, const PageCall* page_call,
                   const PageCall* refusal, const std::string* dev_origin) {
  const std::string source{bridge_script};
  const std::string dev_pattern = *dev_origin + "/*";
  const char* const allow[] = {"lgv://localhost/*", dev_origin->empty() ? nullptr : dev_pattern.c_str(),
                               nullptr};
  auto* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);

  webkit_user_content_manager_register_script_message_handler_with_reply(content, bridge_channel, nullptr);
  const std::string signal = std::string{"script-message-with-reply-received::"} + bridge_channel;
  g_signal_connect_data(
      content, signal.c_str(), G_CALLBACK(on_message), new BridgeData{view, page_call, refusal, dev_origin},
      [](gpointer p, GClosure*) { delete static_cast<BridgeData*>(p); }, GConnectFlags{});
}

}  // namespace lgv::gtk
