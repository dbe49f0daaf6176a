#include "lib/record_json.hpp"

#include "lib/json_write.hpp"

namespace lgv {
namespace {

// Writes one object field by field; the first field gets no comma.
class ObjectWriter {
 public:
  explicit ObjectWriter(std::string& out) : out_(out) { out_ += '{'; }
  ~ObjectWriter() { out_ += '}'; }
  ObjectWriter(const ObjectWriter&) = delete;
  ObjectWriter& operator=(const ObjectWriter&) = delete;

  ObjectWriter& field(std::string_view key, const std::string& v) {
    this->key(key);
    append_json_string(out_, std::string_view(v));
    return *this;
  }
  ObjectWriter& field(std::string_view key, const db::OptText& v) {
    this->key(key);
    append_json_string(out_, v);
    return *this;
  }
  ObjectWriter& field(std::string_view key, std::int32_t v) {
    this->key(key);
    append_json_int(out_, v);
    return *this;
  }
  ObjectWriter& field(std::string_view key, const db::OptInt& v) {
    this->key(key);
    if (v) {
      append_json_int(out_, *v);
    } else {
      out_ += "null";
    }
    return *this;
  }
  ObjectWriter& field(std::string_view key, std::uint64_t v) {
    this->key(key);
    append_json_uint(out_, v);
    return *this;
  }

 private:
  void key(std::string_view k) {
    if (!first_) out_ += ',';
    first_ = false;
    out_ += '"';
    out_ += k;  // keys are fixed snake_case names: nothing to escape
    out_ += "\":";
  }

  std::string& out_;
  bool first_ = true;
};

// Every field of the record's table, in order.
template <class R>
void write_record(std::string& out, const R& r) {
  ObjectWriter w(out);
  db::for_each_field<R>([&](const auto& f) { w.field(f.name, r.*f.member); });
}

}  // namespace

void to_json(std::string& out, const db::Patient& r) {
  write_record(out, r);
}
void to_json(std::string& out, const db::Visit& r) {
  write_record(out, r);
}
void to_json(std::string& out, const db::TreatmentPlan& r) {
  write_record(out, r);
}
void to_json(std::string& out, const db::PlanSession& r) {
  write_record(out, r);
}
void to_json(std::string& out, const db::ScheduledSession& r) {
  write_record(out, r);
}
void to_json(std::string& out, const db::ClinicProfile& r) {
  write_record(out, r);
}
void to_json(std::string& out, const ClaimFile& r) {
  write_record(out, r);
}

}  // namespace lgv
