#include "platform/bridge_script.hpp"

namespace lgv {

// invoke sends one JSON string (much faster than a structured object for large byte arrays) and
// settles with the envelope's value, or rejects with the error text itself, never an Error object.
// A large list may come back as columns (see lib/list_columns.hpp): rows() makes the rows JSON.parse
// would have made, each key set in its order on a fresh object.
const std::string_view bridge_script = R"js((function () {
  'use strict';
  if (Object.prototype.hasOwnProperty.call(window, '__LGV__')) return;
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers.lgv;
  if (!channel) return;
  var post = channel.postMessage.bind(channel);
  var parse = JSON.parse, stringify = JSON.stringify, toText = String, Promise_ = Promise;

  function reason(e) {
    return toText(e && typeof e === 'object' && 'message' in e ? e.message : e);
  }

  function rows(reply) {
    var n = reply.rows, keys = reply.keys, cols = reply.cols, out = [], r, c;
    for (r = 0; r < n; r++) out[r] = {};
    for (c = 0; c < keys.length; c++) {
      var key = keys[c], col = cols[c], values = col[1], index = col[2];
      if (col[0] === 0) for (r = 0; r < n; r++) out[r][key] = values;
      else if (col[0] === 1) for (r = 0; r < n; r++) out[r][key] = values[index[r]];
      else for (r = 0; r < n; r++) out[r][key] = values[r];
    }
    return out;
  }

  function invoke(cmd, args, options) {
    void options;
    var request;
    try {
      request = stringify({ cmd: cmd, args: args === undefined ? {} : args });
    } catch (e) {
      return Promise_.reject(reason(e));
    }
    return post(request).then(function (text) {
      var reply;
      try { reply = parse(text); } catch (e) { throw 'invalid reply from the host: ' + reason(e); }
      if (reply && reply.ok === true) return reply.cols === undefined ? reply.value : rows(reply);
      throw toText(reply && reply.error);
    }, function (e) { throw reason(e); });
  }

  function convertFileSrc(filePath, protocol) {
    return (protocol === undefined ? 'asset' : protocol) + '://localhost/' + encodeURIComponent(filePath);
  }

  Object.defineProperty(window, '__LGV__', {
    value: Object.freeze({ invoke: invoke, convertFileSrc: convertFileSrc }),
    writable: false, configurable: false, enumerable: false
  });
})();
)js";

}  // namespace lgv
