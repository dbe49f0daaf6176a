// Navigation policy: the main frame only ever shows the app. Foreign links and window.open of an
// http(s) address go to the system browser; dropped files, other schemes and downloads go nowhere.
#include "platform/app_origin.hpp"
#include "platform/gtk_parts.hpp"

namespace lgv::gtk {
namespace {

const char* request_uri(WebKitNavigationAction* action) {
  auto* request = webkit_navigation_action_get_request(action);
  return request ? webkit_uri_request_get_uri(request) : nullptr;
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer user_data) {
  const auto& dev_origin = *static_cast<const std::string*>(user_data);
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      auto* action = webkit_navigation_policy_decision_get_navigation_action(
          WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      const char* uri = request_uri(action);
      if (uri && is_page_uri(uri, dev_origin)) {
        webkit_policy_decision_use(decision);
        return TRUE;
      }
      if (uri && is_web_uri(uri) &&
          webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED)
        open_in_system_browser(uri);
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION: {
      auto* action = webkit_navigation_policy_decision_get_navigation_action(
          WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      const char* uri = request_uri(action);
      if (uri && is_web_uri(uri)) open_in_system_browser(uri);
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
      auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      if (webkit_response_policy_decision_is_main_frame_main_resource(response) &&
          !webkit_response_policy_decision_is_mime_type_supported(response)) {
        webkit_policy_decision_ignore(decision);  // never a download in place of the app
        return TRUE;
      }
      return FALSE;
    }
  }
  return FALSE;
}

// window.open: the app has one window; web addresses open in the system browser instead.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer) {
  const char* uri = request_uri(action);
  if (uri && is_web_uri(uri)) open_in_system_browser(uri);
  return nullptr;
}

}  // namespace

void attach_navigation_policy(WebKitWebView* view, const std::string* dev_origin) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), const_cast<std::string*>(dev_origin));
  g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
}

}  // namespace lgv::gtk
