// The window "main": a GTK window holding one web view on lgv://localhost/.
#include "platform/shell.hpp"

#include <gtk/gtk.h>

#include <cstdio>
#include <string>

#include "base/files.hpp"
#include "base/identity.hpp"
#include "base/report.hpp"
#include "platform/app_origin.hpp"
#include "platform/gtk_parts.hpp"

namespace lgv {
namespace {

// Lives on run_shell's stack; every handler receives its address, which stays valid because
// gtk_main runs inside run_shell.
struct ShellState {
  const ShellConfig* config = nullptr;
  std::string dev_origin;  // origin of config->dev_server_url, or empty
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  // Set by the first finished load and never cleared; decides between quitting and reloading when
  // the web process dies.
  bool first_load_done = false;
  // Returned once gtk_main ends; set to fatal_exit_code only when the web process dies before any
  // load finished.
  int exit_code = 0;
};

void set_window_icon(GtkWindow* window, std::span<const unsigned char> png) {
  // An empty or undecodable picture leaves the window without this icon.
  if (png.empty()) return;
  gtk::Ref<GdkPixbufLoader> loader{gdk_pixbuf_loader_new_with_type("png", nullptr)};
  if (!loader.get()) return;
  // close completes the decode, so both write and close must succeed before the pixbuf is used.
  const bool ok = gdk_pixbuf_loader_write(loader.get(), png.data(), png.size(), nullptr) &&
                  gdk_pixbuf_loader_close(loader.get(), nullptr);
  if (!ok) return;
  // The pixbuf belongs to the loader, which the Ref releases on return.
  if (GdkPixbuf* icon = gdk_pixbuf_loader_get_pixbuf(loader.get())) {
    gtk_window_set_icon(window, icon);
    // Also the default for windows made later, such as the script dialogs.
    gtk_window_set_default_icon(icon);
  }
}

GtkWidget* create_window(const ShellConfig& config) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_set_name(window, config.window.label.c_str());
  gtk_window_set_role(GTK_WINDOW(window), config.window.label.c_str());
  gtk_window_set_title(GTK_WINDOW(window), config.window.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), config.window.width, config.window.height);
  gtk_window_set_resizable(GTK_WINDOW(window), config.window.resizable);
  gtk_window_set_decorated(GTK_WINDOW(window), config.window.decorated);
  set_window_icon(GTK_WINDOW(window), config.icon_png);
  return window;
}

WebKitWebContext* create_web_context(const std::filesystem::path& data_dir, AssetTable assets,
                                     const std::string* dev_origin) {
  // Local storage (sign-in token, language, zoom) lives here and so survives restarts.
  const auto web_data = data_dir / kWebViewFolder / "data";
  const auto web_cache = data_dir / kWebViewFolder / "cache";
  // Both folders must exist before the data manager uses them.
  create_private_dirs(web_data);
  create_private_dirs(web_cache);
  gtk::Ref<WebKitWebsiteDataManager> manager{WEBKIT_WEBSITE_DATA_MANAGER(
      g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", web_data.c_str(),
                   "base-cache-directory", web_cache.c_str(), nullptr))};
  // Returns a new reference, which run_shell holds in a Ref; the Ref here drops only this
  // function's reference to the manager.
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager.get());
  // Everything comes from the executable; a memory cache of documents is all the page needs.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  gtk::register_app_scheme(context, assets);
  // Card photos come from the cards folder inside the data folder.
  gtk::register_card_scheme(context, data_dir / kCardsFolder, dev_origin);
  return context;
}

WebKitWebView* on_automation_create_web_view(WebKitAutomationSession*, gpointer user_data) {
  // Automation sessions drive the one existing view instead of opening another.
  return static_cast<ShellState*>(user_data)->view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer user_data) {
  auto* state = static_cast<ShellState*>(user_data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, state->config->product_name.c_str());
  webkit_application_info_set_version(info, static_cast<guint64>(state->config->version_major),
                                      static_cast<guint64>(state->config->version_minor),
                                      static_cast<guint64>(state->config->version_patch));
  webkit_automation_session_set_application_info(session, info);
  // The session holds its own reference, so ours goes at once.
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_web_view), state);
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer user_data) {
  // Any finished load counts, including a failed one.
  if (event == WEBKIT_LOAD_FINISHED) static_cast<ShellState*>(user_data)->first_load_done = true;
}

void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                               gpointer user_data) {
  auto* state = static_cast<ShellState*>(user_data);
  // Any reason other than a crash is reported as running out of memory.
  const char* why = reason == WEBKIT_WEB_PROCESS_CRASHED ? "crashed" : "ran out of memory";
  if (!state->first_load_done) {
    report_line(std::string{"the web view could not start (its web process "} + why + ")");
    // Destroying the window runs its destroy handler, which ends gtk_main, so run_shell returns
    // this code.
    state->exit_code = fatal_exit_code;
    gtk_widget_destroy(state->window);
    return;
  }
  report_line(std::string{"the web process "} + why + "; reloading the page");
  // After the first finished load, a dead web process costs only a reload.
  webkit_web_view_reload(view);
}

void on_view_close(WebKitWebView*, gpointer user_data) {
  auto* state = static_cast<ShellState*>(user_data);
  // The destroy handler nulls window, so a close arriving after the window has gone does nothing.
  if (state->window) gtk_widget_destroy(state->window);
}

}  // namespace

int run_shell(const ShellConfig& config, const ShellHooks& hooks, ShellOptions options) {
  // The program and application names are set before GTK starts.
  g_set_prgname(config.identifier.c_str());
  g_set_application_name(config.product_name.c_str());
  // Returns false instead of aborting when no display can be opened.
  if (!gtk_init_check(nullptr, nullptr)) {
    report_line("cannot open a display; the window needs a graphical session (X11 or Wayland)");
    return fatal_exit_code;
  }

  ShellState state;
  state.config = &config;
  state.dev_origin = config.dev_server_url;
  while (state.dev_origin.ends_with('/')) state.dev_origin.pop_back();
  state.window = create_window(config);
  // The unary plus turns the lambda into a plain function pointer for G_CALLBACK.
  g_signal_connect(state.window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer p) {
                     static_cast<ShellState*>(p)->window = nullptr;
                     gtk_main_quit();
                   }),
                   &state);

  // The record store opens once the window exists and before any page can call a command.
  auto data_dir = hooks.setup();
  if (!data_dir) {
    report_line(data_dir.error());
    // Returns before gtk_main, so the window is never shown.
    return fatal_exit_code;
  }

  // The context outlives the view because this Ref is released only when run_shell returns.
  gtk::Ref<WebKitWebContext> context{create_web_context(*data_dir, config.assets, &state.dev_origin)};
  if (options.automation) {
    // Automation is allowed only when the option asks for it.
    webkit_web_context_set_automation_allowed(context.get(), TRUE);
    g_signal_connect(context.get(), "automation-started", G_CALLBACK(on_automation_started), &state);
  }
  gtk::Ref<WebKitUserContentManager> content{webkit_user_content_manager_new()};
  gtk::Ref<WebKitSettings> settings{webkit_settings_new()};
  webkit_settings_set_enable_developer_extras(settings.get(), FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings.get(), FALSE);
  // The sign-in page opens the maker's web site after the host has answered, when the click no longer
  // counts as a user gesture. The "create" handler never opens a window inside the app: it only hands
  // well-formed http(s) addresses to the system browser.
  webkit_settings_set_javascript_can_open_windows_automatically(settings.get(), TRUE);
  // Under automation the page's console goes to stdout, which the test harness keeps in its log.
  if (options.automation) webkit_settings_set_enable_write_console_messages_to_stdout(settings.get(), TRUE);

  state.view = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", context.get(), "user-content-manager", content.get(), "settings",
      settings.get(), "is-controlled-by-automation", options.automation ? TRUE : FALSE, nullptr));
  // The hook and origin pointers stay valid because hooks and state outlive gtk_main.
  gtk::attach_bridge(content.get(), state.view, &hooks.page_call, &hooks.refusal, &state.dev_origin);
  gtk::attach_navigation_policy(state.view, &state.dev_origin);
  gtk::attach_script_dialogs(state.view, GTK_WINDOW(state.window));
  g_signal_connect(state.view, "load-changed", G_CALLBACK(on_load_changed), &state);
  g_signal_connect(state.view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), &state);
  if (options.automation) g_signal_connect(state.view, "close", G_CALLBACK(on_view_close), &state);

  // The window takes ownership of the view here.
  gtk_container_add(GTK_CONTAINER(state.window), GTK_WIDGET(state.view));
  // The dev server address is loaded as given, trailing slash and all.
  const std::string start = config.dev_server_url.empty() ? std::string{start_uri} : config.dev_server_url;
  webkit_web_view_load_uri(state.view, start.c_str());
  gtk_widget_show_all(state.window);
  gtk_widget_grab_focus(GTK_WIDGET(state.view));

  // Blocks until the window's destroy handler quits the loop.
  gtk_main();
  return state.exit_code;
}

}  // namespace lgv
