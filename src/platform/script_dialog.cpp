// The page's alert and confirm boxes, shown as the application's own dialogs: titled like the main
// window, sized to their text and modal to it. WebKit's built-in boxes are drawn inside the view,
// titled "JavaScript - " and the page's address, and stretched to the view's width.
#include "platform/gtk_parts.hpp"

namespace lgv::gtk {
namespace {

bool asks_yes_or_no(WebKitScriptDialogType type) {
  return type == WEBKIT_SCRIPT_DIALOG_CONFIRM || type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM;
}

void on_response(GtkDialog* dialog, int response, gpointer data) {
  auto* script = static_cast<WebKitScriptDialog*>(data);
  if (asks_yes_or_no(webkit_script_dialog_get_dialog_type(script))) {
    // Cancel, Esc and closing the dialog all answer "no".
    webkit_script_dialog_confirm_set_confirmed(script, response == GTK_RESPONSE_OK);
  }
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

// However the dialog goes (answered, or with its window), the page's script gets its answer.
void on_destroy(GtkWidget*, gpointer data) {
  auto* script = static_cast<WebKitScriptDialog*>(data);
  webkit_script_dialog_close(script);
  webkit_script_dialog_unref(script);
}

gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* script, gpointer user_data) {
  const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(script);
  if (type != WEBKIT_SCRIPT_DIALOG_ALERT && !asks_yes_or_no(type)) return FALSE;  // the page asks no text
  GtkWindow* window = GTK_WINDOW(user_data);
  // The message is the page's text, shown as text (never as markup).
  GtkWidget* dialog = gtk_message_dialog_new(
      window, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      type == WEBKIT_SCRIPT_DIALOG_ALERT ? GTK_MESSAGE_INFO : GTK_MESSAGE_QUESTION,
      type == WEBKIT_SCRIPT_DIALOG_ALERT ? GTK_BUTTONS_OK : GTK_BUTTONS_OK_CANCEL, "%s",
      webkit_script_dialog_get_message(script));
  gtk_window_set_title(GTK_WINDOW(dialog), gtk_window_get_title(window));
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
  gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  webkit_script_dialog_ref(script);
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), script);
  g_signal_connect(dialog, "destroy", G_CALLBACK(on_destroy), script);
  gtk_widget_show(dialog);
  return TRUE;
}

}  // namespace

void attach_script_dialogs(WebKitWebView* view, GtkWindow* window) {
  g_signal_connect(view, "script-dialog", G_CALLBACK(on_script_dialog), window);
}

}  // namespace lgv::gtk
