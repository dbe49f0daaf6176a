// The lgv:// scheme: every request of the page is answered from the embedded asset table.
// The lgv-card:// scheme: the stored insurance-card photos, for the app's own page only.
#include <string>

#include "platform/app_origin.hpp"
#include "platform/card_file.hpp"
#include "platform/gtk_parts.hpp"
#include "platform/page_policy.hpp"

namespace lgv::gtk {
namespace {

// Owned by the registered scheme and deleted by the destroy function passed at registration; the
// policy is computed once.
struct SchemeData {
  AssetTable assets;
  std::string policy;
};

// The page sees the type as a real response header too (fetch().headers), as on a web server; the
// app's own documents carry their Content-Security-Policy (`policy`, empty for none).
void set_headers(WebKitURISchemeResponse* response, const char* type, const std::string& policy = {}) {
  // The type goes on the response and also into its header set.
  webkit_uri_scheme_response_set_content_type(response, type);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", type);
  if (!policy.empty()) soup_message_headers_replace(headers, "Content-Security-Policy", policy.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
}

void finish_text(WebKitURISchemeRequest* request, int status, const std::string& text) {
  // g_bytes_new copies the text, and the stream holds its own reference, so dropping ours here is
  // safe for the stream.
  auto* bytes = g_bytes_new(text.data(), text.size());
  Ref<GInputStream> stream{g_memory_input_stream_new_from_bytes(bytes)};
  g_bytes_unref(bytes);
  Ref<WebKitURISchemeResponse> response{
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(text.size()))};
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(status), nullptr);
  // Error texts carry no Content-Security-Policy.
  set_headers(response.get(), "text/plain; charset=utf-8");
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void finish_bytes(WebKitURISchemeRequest* request, std::string&& bytes, const char* content_type,
                  const std::string& policy = {}) {
  const auto size = static_cast<gint64>(bytes.size());
  // The bytes move into the stream's GBytes; nothing is copied a second time.
  auto* owned = new std::string(std::move(bytes));
  auto* data = g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
  Ref<GInputStream> stream{g_memory_input_stream_new_from_bytes(data)};
  g_bytes_unref(data);
  Ref<WebKitURISchemeResponse> response{webkit_uri_scheme_response_new(stream.get(), size)};
  webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);
  set_headers(response.get(), content_type, policy);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void on_request(WebKitURISchemeRequest* request, gpointer user_data) {
  const auto* data = static_cast<const SchemeData*>(user_data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  if (uri == nullptr || !is_app_uri(uri)) {
    finish_text(request, 403, "only lgv://localhost/ is served");
    return;
  }
  const char* path = webkit_uri_scheme_request_get_path(request);
  // A request without a path is resolved as the empty path.
  auto asset = resolve_asset(data->assets, path ? path : "");
  if (!asset) {
    finish_text(request, 404, asset.error());
    return;
  }
  // Only the app's own assets carry the page policy header.
  finish_bytes(request, std::move(asset->bytes), asset->content_type.c_str(), data->policy);
}

struct CardSchemeData {
  std::filesystem::path cards_dir;
  const std::string* dev_origin;
};

// Card photos go only to the app's own page, and only from the cards folder.
void on_card_request(WebKitURISchemeRequest* request, gpointer user_data) {
  const auto* data = static_cast<const CardSchemeData*>(user_data);
  // A request with no web view has no page, so it is refused.
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  const char* page = view ? webkit_web_view_get_uri(view) : nullptr;
  // The check is on the address of the page asking, not on the photo's address.
  if (page == nullptr || !is_page_uri(page, *data->dev_origin)) {
    finish_text(request, 403, "card photos are served to the app's own page only");
    return;
  }
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  // The full address is checked because the path alone does not show the host; any host other than
  // localhost gets 404.
  const std::string prefix = std::string{card_scheme} + "://localhost/";
  const char* path = webkit_uri_scheme_request_get_path(request);
  if (uri == nullptr || !std::string_view{uri}.starts_with(prefix)) {
    finish_text(request, 404, card_not_found(path ? path : ""));
    return;
  }
  // A failed read turns into a 404 with its error text.
  auto card = read_card_file(data->cards_dir, path ? path : "");
  if (!card) {
    finish_text(request, 404, card.error());
    return;
  }
  // The temporary string lives until the call returns, so its c_str stays valid; photos carry no
  // policy header.
  finish_bytes(request, std::move(card->bytes), std::string{card->content_type}.c_str());
}

}  // namespace

void register_app_scheme(WebKitWebContext* context, AssetTable assets) {
  const std::string scheme{app_scheme};
  // LGV_API_BASE sets the single remote origin the pages may connect to.
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_request,
                                         new SchemeData{assets, page_policy(LGV_API_BASE)},
                                         [](gpointer p) { delete static_cast<SchemeData*>(p); });
  auto* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

void register_card_scheme(WebKitWebContext* context, const std::filesystem::path& cards_dir,
                          const std::string* dev_origin) {
  const std::string scheme{card_scheme};
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_card_request,
                                         new CardSchemeData{cards_dir, dev_origin},
                                         [](gpointer p) { delete static_cast<CardSchemeData*>(p); });
  auto* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace lgv::gtk
