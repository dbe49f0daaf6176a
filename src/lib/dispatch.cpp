#include "lib/dispatch.hpp"

#include <array>
#include <atomic>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/large_block.hpp"
#include "base/try.hpp"
#include "lib/arg_messages.hpp"
#include "lib/handlers.hpp"
#include "lib/input_records.hpp"
#include "lib/json_write.hpp"
#include "lib/list_columns.hpp"
#include "lib/record_json.hpp"

namespace lgv {
namespace {

// ---- argument kinds: a key and how its value is decoded ------------------------------------

template <std::size_t N>
struct Key {
  char text[N];
  constexpr Key(const char (&s)[N]) {  // NOLINT: implicit by design, for Text<"id">
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
  constexpr std::string_view view() const { return {text, N - 1}; }
};

template <Key K>
struct Text {
  using type = std::string;
  static Decoded<type> decode(const CommandArgs& a, std::string_view cmd) {
    return decode_text_arg(a, cmd, K.view());
  }
};

template <Key K>
struct OptText {
  using type = std::optional<std::string>;
  static Decoded<type> decode(const CommandArgs& a, std::string_view cmd) {
    return decode_opt_text_arg(a, cmd, K.view());
  }
};

template <Key K>
struct OptI32 {
  using type = std::optional<std::int32_t>;
  static Decoded<type> decode(const CommandArgs& a, std::string_view cmd) {
    return decode_opt_i32_arg(a, cmd, K.view());
  }
};

template <Key K>
struct Bytes {
  using type = std::vector<std::uint8_t>;
  static Decoded<type> decode(const CommandArgs& a, std::string_view cmd) {
    return decode_bytes_arg(a, cmd, K.view());
  }
};

template <class Record>
struct Data {
  using type = Record;
  static Decoded<type> decode(const CommandArgs& a, std::string_view cmd) {
    return decode_record_arg<Record>(a, cmd, "data");
  }
};

// ---- values as JSON -------------------------------------------------------------------------

void write_value(std::string& out, bool v) {
  out += v ? "true" : "false";
}
void write_value(std::string& out, std::int64_t v) {
  append_json_int(out, v);
}
void write_value(std::string& out, const std::string& v) {
  append_json_string(out, std::string_view(v));
}
void write_value(std::string& out, handlers::Nothing) {
  out += "null";
}

template <class R>
requires requires(std::string& o, const R& r) {
  to_json(o, r);
}
void write_value(std::string& out, const R& record) {
  to_json(out, record);
}

template <class T>
void write_value(std::string& out, const std::optional<T>& v) {
  if (v) {
    write_value(out, *v);
  } else {
    out += "null";
  }
}

template <class T>
void write_value(std::string& out, const std::vector<T>& list) {
  out += '[';
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i != 0) out += ',';
    write_value(out, list[i]);
  }
  out += ']';
}

// ---- one table entry: decode in order, call, answer ----------------------------------------

// Appends the value's JSON to `out` and answers true, or answers false with the message in `error`
// (`out` then holds a partial answer the caller drops).
using Runner = bool (*)(db::Database&, const CommandArgs&, std::string_view, std::string& out,
                        std::string& error);

// A row's operation: a Database member (its DbError answers with its message) or a file-store
// handler (already answering the message).
template <auto Op, class... Values>
auto call(db::Database& db, Values&&... values) {
  if constexpr (std::is_member_function_pointer_v<decltype(Op)>) {
    return (db.*Op)(std::forward<Values>(values)...);
  } else {
    return Op(db, std::forward<Values>(values)...);
  }
}

std::string message_of(db::DbError&& error) {
  return std::move(error.message);
}
std::string message_of(std::string&& message) {
  return std::move(message);
}

// Decodes every argument left to right, then calls `then` with the values; the first argument
// that fails stops the others from being looked at.
template <class... Args, class Then>
bool with_decoded(const CommandArgs& args, std::string_view cmd, std::string& error, Then&& then) {
  std::tuple<std::optional<typename Args::type>...> values;
  const bool decoded = [&]<std::size_t... I>(std::index_sequence<I...>) {
    return ([&] {
      auto v = Args::decode(args, cmd);
      if (!v) {
        error = std::move(v.error());
        return false;
      }
      std::get<I>(values).emplace(std::move(*v));
      return true;
    }() && ...);
  }
  (std::index_sequence_for<Args...>{});
  if (!decoded) return false;
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return then(std::move(*std::get<I>(values))...);
  }
  (std::index_sequence_for<Args...>{});
}

// A command that answers one operation's value.
template <auto Op, class... Args>
bool run(db::Database& db, const CommandArgs& args, std::string_view cmd, std::string& out,
         std::string& error) {
  return with_decoded<Args...>(args, cmd, error, [&](auto&&... values) {
    auto answer = call<Op>(db, std::move(values)...);
    if (!answer) {
      error = message_of(std::move(answer.error()));
      return false;
    }
    write_value(out, *answer);
    return true;
  });
}

// Room for `bytes` more in `out`, a long answer's in huge pages.
void reserve_answer(std::string& out, std::size_t bytes) {
  if (out.capacity() - out.size() >= bytes) return;
  out.reserve(out.size() + bytes);
  advise_huge_pages(out.data(), out.capacity());
}

// A list command: each row's JSON is written from the statement as it is stepped, with no record
// built in between. The buffer is reserved once for the whole answer: from the count of rows ahead
// (when the list has a cheap `Count`) times the first row's length, with room for longer rows to
// spare, else from the size of this command's last answer. Reserved room that is never written
// is never touched, so it costs no memory; growing by doubling instead would copy the answer again
// and again into fresh pages.
//
// In the columns form the rows are gathered into columns instead, and a list of kColumnsFrom bytes
// or more is written as `null` followed by the table's members (see dispatch.hpp).
template <class Record, auto Scan, auto Count, class... Args>
bool run_rows(db::Database& db, const CommandArgs& args, std::string_view cmd, std::string& out,
              std::string& error) {
  static std::atomic<std::size_t> last_size{0};
  return with_decoded<Args...>(args, cmd, error, [&](auto&&... values) {
    if (args.list_form() == ListForm::columns) {
      ListColumns table{field_names<Record>()};
      std::string scratch;
      auto listed = (db.*Scan)(
          values..., [&](const db::RowView& row) { return write_row_cells<Record>(table, row, scratch); });
      if (!listed) {
        error = message_of(std::move(listed.error()));
        return false;
      }
      if (table.rows_json_size() < kColumnsFrom) {
        table.write_rows(out);
      } else {
        out += "null,";
        table.write_table(out);
      }
      return true;
    }
    const std::size_t start = out.size();
    std::size_t rows_ahead = 0;
    if constexpr (Count != nullptr) {
      if (const auto counted = (db.*Count)(values...); counted && *counted > 1)
        rows_ahead = static_cast<std::size_t>(*counted);
    }
    reserve_answer(out, last_size.load(std::memory_order_relaxed) + 64);
    out += '[';
    bool first = true;
    auto listed = (db.*Scan)(values..., [&](const db::RowView& row) -> db::Result<void> {
      if (!first) out += ',';
      const std::size_t row_start = out.size();
      LGV_TRY(write_row_json<Record>(out, row));
      if (first && rows_ahead != 0) {
        const std::size_t row_bytes = out.size() - row_start + 1;
        reserve_answer(out, (rows_ahead - 1) * row_bytes * 3 / 2 + 64);
      }
      first = false;
      return {};
    });
    if (!listed) {
      error = message_of(std::move(listed.error()));
      return false;
    }
    out += ']';
    last_size.store(out.size() - start, std::memory_order_relaxed);
    return true;
  });
}

// A list with no count to reserve from.
constexpr std::nullptr_t kUncounted = nullptr;

struct Entry {
  std::string_view name;
  Runner runner;
};

namespace h = handlers;
using D = db::Database;

constexpr std::array kCommands = {
    Entry{"list_patients", &run_rows<db::Patient, &D::scan_patients, &D::get_patient_count>},
    Entry{"create_patient", &run<&D::create_patient, Data<db::PatientCreate>>},
    Entry{"get_patient", &run<&D::get_patient, Text<"id">>},
    Entry{"update_patient", &run<&D::update_patient, Text<"id">, Data<db::PatientUpdate>>},
    Entry{"delete_patient", &run<&D::delete_patient, Text<"id">>},
    Entry{"get_patient_count", &run<&D::get_patient_count>},
    Entry{"list_visits", &run_rows<db::Visit, &D::scan_visits, kUncounted, Text<"patientId">>},
    Entry{"get_visit", &run<&D::get_visit, Text<"id">>},
    Entry{"create_visit", &run<&D::create_visit, Data<db::VisitCreate>>},
    Entry{"delete_visit", &run<&D::delete_visit, Text<"visitId">>},
    Entry{"save_diagnosis_to_visit",
          &run<&D::save_diagnosis_to_visit, Text<"visitId">, Text<"diagnosisJson">>},
    Entry{"save_treatment_plan_snapshot",
          &run<&D::save_treatment_plan_snapshot, Text<"visitId">, Text<"treatmentJson">>},
    Entry{"update_visit_billing",
          &run<&D::update_visit_billing, Text<"visitId">, Data<db::VisitBillingUpdate>>},
    Entry{"create_treatment_plan", &run<&D::create_treatment_plan, Data<db::TreatmentPlanCreate>>},
    Entry{"update_treatment_plan", &run<&D::update_treatment_plan, Data<db::TreatmentPlanUpdate>>},
    Entry{"get_active_plan", &run<&D::get_active_plan, Text<"patientId">>},
    Entry{"list_patient_plans",
          &run_rows<db::TreatmentPlan, &D::scan_patient_plans, kUncounted, Text<"patientId">>},
    Entry{"supersede_plan", &run<&D::supersede_plan, Text<"planId">>},
    Entry{"list_plan_sessions",
          &run_rows<db::PlanSession, &D::scan_plan_sessions, &D::count_plan_sessions, Text<"planId">>},
    Entry{"list_sessions_in_range", &run_rows<db::ScheduledSession, &D::scan_sessions_in_range,
                                              &D::count_sessions_in_range, Text<"start">, Text<"end">>},
    Entry{"add_plan_session", &run<&D::add_plan_session, Text<"planId">, Text<"patientId">, Text<"kind">,
                                   Text<"scheduledDate">, OptText<"scheduledTime">, OptI32<"durationMin">>},
    Entry{"reschedule_session", &run<&D::reschedule_session, Text<"sessionId">, Text<"scheduledDate">,
                                     OptText<"scheduledTime">, OptI32<"durationMin">>},
    Entry{"complete_session", &run<&D::complete_session, Text<"sessionId">>},
    Entry{"uncomplete_session", &run<&D::uncomplete_session, Text<"sessionId">>},
    Entry{"delete_session", &run<&D::delete_session, Text<"sessionId">>},
    Entry{"get_clinic_profile", &run<&D::get_clinic_profile>},
    Entry{"upsert_clinic_profile", &run<&D::upsert_clinic_profile, Data<db::ClinicProfileUpdate>>},
    Entry{
        "save_insurance_card",
        &run<h::save_insurance_card, Text<"patientId">, Text<"side">, Bytes<"fileBytes">, Text<"extension">>},
    Entry{"get_insurance_card_path", &run<h::get_insurance_card_path, Text<"patientId">, Text<"side">>},
    Entry{"save_claim_file", &run<h::save_claim_file, Text<"patientId">, Text<"filename">, Text<"content">>},
    Entry{"save_patient_file_bytes",
          &run<h::save_patient_file_bytes, Text<"patientId">, Text<"filename">, Bytes<"fileBytes">>},
    Entry{"list_claim_files", &run<h::list_claim_files, Text<"patientId">>},
    Entry{"delete_claim_file", &run<h::delete_claim_file, Text<"patientId">, Text<"filename">>},
    Entry{"read_claim_file", &run<h::read_claim_file, Text<"patientId">, Text<"filename">>},
    Entry{"open_claim_folder", &run<h::open_claim_folder, Text<"patientId">>},
};
static_assert(kCommands.size() == 35);

}  // namespace

std::optional<bool> dispatch_into(db::Database* db, std::string_view name, const CommandArgs& args,
                                  std::string& out, std::string& error) {
  for (const Entry& e : kCommands) {
    if (e.name != name) continue;
    if (db == nullptr) {
      error = msg::missing_state(name);
      return false;
    }
    return e.runner(*db, args, name, out, error);
  }
  return std::nullopt;
}

std::optional<CommandAnswer> dispatch_command(db::Database* db, std::string_view name,
                                              const CommandArgs& args) {
  CommandAnswer answer;
  std::string error;
  const auto handled = dispatch_into(db, name, args, answer.text, error);
  if (!handled) return std::nullopt;
  answer.ok = *handled;
  if (!answer.ok) answer.text = std::move(error);
  return answer;
}

}  // namespace lgv
