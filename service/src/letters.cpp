/*
 * Builds a prior-authorization or appeal letter for acupuncture from a JSON request body and
 * returns it as named text sections. generate_letter runs parse to validate and trim the fields
 * into a Letter, translates any free text containing CJK characters through the Translator, and
 * lets a recognized frequency wording override the session count. It then hands the Letter to
 * prior_auth or appeal. Those two assemble each section from small helpers that shape practitioner
 * text into sentences (ended, unended, mid_sentence) and render codes, pain scores and contact
 * details; clinical_summary is shared by both letter kinds.
 */
#include "letters.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/try.hpp"
#include "request_fields.h"
#include "text.h"

namespace lgv::service {

using nlohmann::json;

namespace {

// kMaxText is the length bound passed to fields::text for every free-text field; kMaxSessions caps
// both sessions_requested and the count derived from a cadence.
constexpr std::size_t kMaxText = 10000;
constexpr long long kMaxSessions = 200;

// Validated, trimmed request fields; an empty string means the field was absent or blank, and
// sessions stays 12 unless sessions_requested or a recognized cadence sets it.
struct Letter {
  std::string type;
  std::string patient, dob, complaint, treatment, tongue_pulse, frequency;
  std::string denial_reason, denial_date, claim_ref, insurer;
  std::string provider, credentials, npi, clinic, clinic_address, phone, fax;
  std::vector<std::pair<std::string, std::string>> diagnoses;  // code, description
  struct Cpt {
    std::string code, description;
    long long units = 1;
  };
  std::vector<Cpt> procedures;
  std::optional<double> pain_pre, pain_post;
  long long sessions = 12;
  json prior_auth_rules;
};

// Whitespace is trimmed before the required check, so a value made only of spaces counts as
// missing and gets the "<key> is required" 400.
Result<std::string> text_field(const json& body, const char* key, bool required = false) {
  LGV_ASSIGN_OR_RETURN(auto raw, fields::text(body, key, kMaxText));
  std::string v = text::trim(raw);
  if (required && v.empty()) return fail(400, std::string(key) + " is required");
  return v;
}

// Whole scores print without decimals and others with one: 7.0 gives "7", 6.5 gives "6.5".
std::string fmt_score(double v) {
  if (std::floor(v) == v) return std::to_string(static_cast<long long>(v));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// A text the practitioner wrote, ended as a sentence: one full stop, never two ("… herniation.").
std::string ended(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) s.pop_back();
  // Trailing spaces and newlines are dropped first, so "tear " becomes "tear." while "tear!" is
  // kept as is; an empty text stays empty.
  if (s.empty() || s.back() == '.' || s.back() == '!' || s.back() == '?') return s;
  return s + ".";
}

// The same without its closing full stop, for a text quoted or continued inside a sentence.
std::string unended(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '.')) s.pop_back();
  // Spaces and dots are stripped in any mix, so "herniation. ." becomes "herniation".
  return s;
}

// A text set inside a sentence starts in lower case ("presents with chronic low back pain"), unless
// its first word is an abbreviation or a code ("ACL tear", "L5 radiculopathy").
std::string mid_sentence(std::string s) {
  // The test looks only at the first two characters, upper then lower, so a one-letter text or "L5
  // ..." (digit second) is left as it is.
  if (s.size() >= 2 && std::isupper(static_cast<unsigned char>(s[0])) &&
      std::islower(static_cast<unsigned char>(s[1])))
    s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
  return s;
}

// "2x/week for 4 weeks" → 2 sessions a week for 4 weeks; nothing for any other wording.
std::optional<std::pair<long long, long long>> cadence_of(std::string_view frequency) {
  std::string f = text::lower(text::trim(frequency));
  std::string_view rest = f;
  // Reads at most four digits after skipping spaces, so a longer number leaves digits behind and
  // the next word check fails; the cap also keeps the product of the two numbers far below
  // overflow.
  auto number = [&rest]() -> std::optional<long long> {
    while (rest.starts_with(' ')) rest.remove_prefix(1);
    std::size_t n = 0;
    while (n < rest.size() && n < 4 && std::isdigit(static_cast<unsigned char>(rest[n]))) ++n;
    if (n == 0) return std::nullopt;
    long long v = std::stoll(std::string(rest.substr(0, n)));
    rest.remove_prefix(n);
    return v;
  };
  // Consumes w only when the remaining text starts with it after spaces; nothing is consumed on a
  // miss, so the alternatives can be tried in turn.
  auto word = [&rest](std::string_view w) {
    while (rest.starts_with(' ')) rest.remove_prefix(1);
    if (!rest.starts_with(w)) return false;
    rest.remove_prefix(w.size());
    return true;
  };
  auto per_week = number();
  // Trace of "2 X/Week for 4 weeks": lowercased, number reads 2, "x/week" matches after the space,
  // "for" matches, then 4 and "weeks"; nothing is left, giving {2, 4}.
  if (!per_week || !(word("x/week") || word("x per week") || word("x a week")) || !word("for"))
    return std::nullopt;
  auto weeks = number();
  // "weeks" is tried before "week" so the plural is consumed whole; any leftover text, such as
  // "weeks then review", rejects the whole wording.
  if (!weeks || !(word("weeks") || word("week")) || !text::trim(rest).empty()) return std::nullopt;
  if (*per_week < 1 || *weeks < 1) return std::nullopt;
  return std::pair{*per_week, *weeks};
}

Result<Letter> parse(const json& body) {
  Letter l;
  // letter_type is required and must name one of the two builders; generate_letter relies on this
  // to choose appeal for anything that is not prior_auth.
  LGV_ASSIGN_OR_RETURN(auto type, text_field(body, "letter_type", true));
  if (type != "prior_auth" && type != "appeal")
    return fail(400, "letter_type must be \"prior_auth\" or \"appeal\"");
  l.type = type;
  struct Field {
    const char* key;
    std::string* out;
    bool required;
  };
  // Each entry writes through a pointer into l; the first field that fails validation ends parsing
  // with its error, and only patient_name is required.
  Field fields[] = {{"patient_name", &l.patient, true},
                    {"patient_dob", &l.dob, false},
                    {"chief_complaint", &l.complaint, false},
                    {"treatment_summary", &l.treatment, false},
                    {"tongue_pulse", &l.tongue_pulse, false},
                    {"treatment_frequency", &l.frequency, false},
                    {"denial_reason", &l.denial_reason, false},
                    {"denial_date", &l.denial_date, false},
                    {"claim_reference", &l.claim_ref, false},
                    {"insurer_name", &l.insurer, false},
                    {"provider_name", &l.provider, false},
                    {"provider_credentials", &l.credentials, false},
                    {"provider_npi", &l.npi, false},
                    {"clinic_name", &l.clinic, false},
                    {"clinic_address", &l.clinic_address, false},
                    {"clinic_phone", &l.phone, false},
                    {"clinic_fax", &l.fax, false}};
  for (const auto& f : fields) {
    LGV_ASSIGN_OR_RETURN(auto v, text_field(body, f.key, f.required));
    *f.out = v;
  }
  // A missing or null list counts as empty; otherwise it may hold at most 50 entries, each an
  // object with a string code, and the first bad entry fails the whole request.
  auto list = [&](const char* key) -> Result<json> {
    auto it = body.find(key);
    if (it == body.end() || it->is_null()) return json::array();
    if (!it->is_array() || it->size() > 50) return fail(400, std::string(key) + " must be a list of codes");
    for (const auto& e : *it)
      if (!e.is_object() || !e.contains("code") || !e["code"].is_string())
        return fail(400, std::string(key) + " entries need a code");
    return *it;
  };
  LGV_ASSIGN_OR_RETURN(auto dx, list("diagnosis_codes"));
  // Codes are trimmed; a missing or non-string description becomes empty, so the code is later
  // rendered alone.
  for (const auto& e : dx)
    l.diagnoses.emplace_back(
        text::trim(e["code"].get<std::string>()),
        e.contains("description") && e["description"].is_string() ? e["description"].get<std::string>() : "");
  LGV_ASSIGN_OR_RETURN(auto px, list("cpt_codes"));
  for (const auto& e : px) {
    Letter::Cpt c;
    c.code = text::trim(e["code"].get<std::string>());
    c.description =
        e.contains("description") && e["description"].is_string() ? e["description"].get<std::string>() : "";
    if (e.contains("units") && e["units"].is_number_integer()) c.units = e["units"].get<long long>();
    l.procedures.push_back(std::move(c));
  }
  if (body.contains("pain_scores") && !body["pain_scores"].is_null()) {
    const json& p = body["pain_scores"];
    if (!p.is_object()) return fail(400, "pain_scores must be an object");
    // pre and post are each optional; a present value must be a number from 0 to 10 inclusive, or
    // a 400 names the offending key.
    for (auto [key, out] : {std::pair{"pre", &l.pain_pre}, std::pair{"post", &l.pain_post}}) {
      if (!p.contains(key) || p[key].is_null()) continue;
      if (!p[key].is_number() || p[key].get<double>() < 0 || p[key].get<double>() > 10)
        return fail(400, std::string("pain_scores.") + key + " must be a number from 0 to 10");
      *out = p[key].get<double>();
    }
  }
  // The 1 to 200 range matches kMaxSessions; a value outside it is rejected rather than clamped.
  if (body.contains("sessions_requested") && !body["sessions_requested"].is_null()) {
    if (!body["sessions_requested"].is_number_integer() || body["sessions_requested"].get<long long>() < 1 ||
        body["sessions_requested"].get<long long>() > kMaxSessions)
      return fail(400, "sessions_requested must be a whole number from 1 to 200");
    l.sessions = body["sessions_requested"].get<long long>();
  }
  // Rules that are not an object are ignored without error, leaving prior_auth_rules null so
  // prior_auth skips them.
  if (body.contains("prior_auth_rules") && body["prior_auth_rules"].is_object())
    l.prior_auth_rules = body["prior_auth_rules"];
  return l;
}

std::string diagnoses_text(const Letter& l) {
  std::vector<std::string> parts;
  for (const auto& [code, desc] : l.diagnoses)
    parts.push_back(desc.empty() ? code : code + " (" + unended(desc) + ")");
  return text::join(parts, "; ");
}

std::string procedures_text(const Letter& l) {
  std::vector<std::string> parts;
  for (const auto& c : l.procedures)
    parts.push_back(c.code + (c.description.empty() ? "" : " " + c.description) + " x" +
                    std::to_string(c.units));
  return text::join(parts, "; ");
}

bool has_back_pain_code(const Letter& l) {
  for (const auto& d : l.diagnoses)
    if (d.first.starts_with("M54") || d.first.starts_with("M51") || d.first.starts_with("M47")) return true;
  return false;
}

std::string pain_text(const Letter& l) {
  // Without a pre score nothing is written, even when a post score exists.
  if (!l.pain_pre) return "";
  std::string s = "Pain was rated " + fmt_score(*l.pain_pre) + "/10 before treatment";
  if (l.pain_post) {
    s += " and " + fmt_score(*l.pain_post) + "/10 after treatment";
    // The pre > 0 test avoids dividing by zero; with pre 8 and post 2, (8 - 2) / 8 * 100 = 75,
    // giving ", a 75% reduction".
    if (*l.pain_pre > 0 && *l.pain_post < *l.pain_pre) {
      long pct = std::lround((*l.pain_pre - *l.pain_post) / *l.pain_pre * 100);
      s += ", a " + std::to_string(pct) + "% reduction";
    }
  }
  return s + ".";
}

std::string provider_line(const Letter& l) {
  // Falls back to a generic phrase so the sentence still reads when no provider name was sent.
  std::string p = l.provider.empty() ? "the treating provider" : l.provider;
  if (!l.credentials.empty()) p += ", " + l.credentials;
  return p;
}

std::string contact_line(const Letter& l) {
  std::vector<std::string> ways;
  if (!l.phone.empty()) ways.push_back("by phone at " + l.phone);
  if (!l.fax.empty()) ways.push_back("by fax at " + l.fax);
  // When both phone and fax are present they are joined with " or ".
  if (ways.empty()) return "Please contact our office with any questions or requests for further records.";
  return "Please contact our office " + text::join(ways, " or ") +
         " with any questions or requests for further records.";
}

std::string clinical_summary(const Letter& l) {
  std::vector<std::string> s;
  // The opening sentence reads like "<patient> presents with chronic low back pain."; a missing
  // complaint points to the enclosed records instead.
  s.push_back(ended(l.patient + (l.dob.empty() ? "" : " (DOB " + l.dob + ")") + " presents with " +
                    (l.complaint.empty() ? "the condition documented in the enclosed records"
                                         : mid_sentence(l.complaint))));
  if (!l.tongue_pulse.empty()) s.push_back(ended("Examination findings: " + l.tongue_pulse));
  if (auto p = pain_text(l); !p.empty()) s.push_back(p);
  if (!l.diagnoses.empty()) s.push_back("Diagnoses: " + diagnoses_text(l) + ".");
  // The sentences are joined with spaces into one paragraph, which both letter kinds place in
  // their clinical section.
  return text::join(s, " ");
}

// Returns the sections as a JSON object keyed by section name; the greeting names the insurer's
// utilization review only when insurer_name was given.
json prior_auth(const Letter& l) {
  std::string to = l.insurer.empty() ? "Utilization Review Department" : l.insurer + " Utilization Review";
  json s;
  s["re_line"] = "RE: Prior Authorization Request for Acupuncture — " + l.patient +
                 (l.dob.empty() ? "" : ", DOB " + l.dob);
  // The session count here is the final one, after generate_letter may have replaced it with the
  // cadence product.
  s["introduction"] = "Dear " + to + ",\n\nI am writing on behalf of my patient, " + l.patient +
                      ", to request prior authorization for " + std::to_string(l.sessions) +
                      " acupuncture sessions" +
                      (l.frequency.empty() ? "" : " (" + unended(l.frequency) + ")") +
                      (l.clinic.empty() ? "" : " at " + l.clinic) + ".";
  s["clinical_presentation"] = clinical_summary(l);
  std::vector<std::string> nec;
  nec.push_back("Acupuncture is medically necessary to reduce " + std::string(l.pain_pre ? "pain and " : "") +
                "symptoms that limit the patient's daily activities, and to restore function.");
  if (has_back_pain_code(l))
    nec.push_back(
        "For low back pain, the American College of Physicians clinical practice guideline (2017) lists "
        "acupuncture among the recommended first-line non-pharmacological treatments.");
  if (l.pain_pre && l.pain_post && *l.pain_post < *l.pain_pre)
    nec.push_back("The patient has already responded to treatment, which supports continuing care.");
  if (l.prior_auth_rules.is_object()) {
    if (l.prior_auth_rules.contains("documentation") && l.prior_auth_rules["documentation"].is_array()) {
      std::vector<std::string> docs;
      for (const auto& d : l.prior_auth_rules["documentation"])
        if (d.is_string()) docs.push_back(d.get<std::string>());
      // Non-string documentation items are skipped, and if none remain no sentence is added.
      if (!docs.empty())
        nec.push_back(ended("Documentation enclosed as the plan requires: " + text::join(docs, "; ")));
    }
    // With a cap of 12 and 20 sessions requested, the sentence asking for at least 12 is added; a
    // cap of 0 or less, or sessions within the cap, adds nothing.
    if (l.prior_auth_rules.contains("max_sessions_per_request") &&
        l.prior_auth_rules["max_sessions_per_request"].is_number_integer()) {
      long long cap = l.prior_auth_rules["max_sessions_per_request"].get<long long>();
      if (cap > 0 && l.sessions > cap)
        nec.push_back("We understand the plan reviews up to " + std::to_string(cap) +
                      " sessions per request; please approve at least that number and we will re-request "
                      "with progress notes.");
    }
  }
  s["medical_necessity"] = text::join(nec, " ");
  // Treatment plan lines are joined with newlines, unlike the single-paragraph clinical summary.
  std::vector<std::string> plan;
  plan.push_back(ended("Requested: " + std::to_string(l.sessions) + " sessions" +
                       (l.frequency.empty() ? "" : ", " + unended(l.frequency))));
  if (!l.procedures.empty()) plan.push_back(ended("Procedures per visit: " + procedures_text(l)));
  if (!l.treatment.empty()) plan.push_back(ended("Treatment: " + l.treatment));
  plan.push_back(
      "Goals: at least 30% reduction in pain and measurable improvement in function; progress is "
      "re-evaluated every 4 to 6 sessions.");
  s["treatment_plan"] = text::join(plan, "\n");
  s["conclusion"] = "Thank you for reviewing this request for " + l.patient + ". " + contact_line(l) +
                    " Treatment records are available on request from " + provider_line(l) +
                    (l.npi.empty() ? "" : " (NPI " + l.npi + ")") + ".";
  return s;
}

std::string rebuttal_for(const Letter& l) {
  // Keywords are matched on the lowercased reason and the first matching group wins, so "not
  // medically necessary" gets the necessity rebuttal even if it also mentions coverage.
  std::string r = text::lower(l.denial_reason);
  // The reason is quoted without its own closing full stop and followed by one after the closing
  // quote.
  std::string quoted =
      l.denial_reason.empty() ? "" : "The denial states: \"" + unended(l.denial_reason) + "\". ";
  if (text::contains(r, "necess"))
    return quoted +
           "The enclosed records document the diagnosis, the functional limitation and the response to "
           "treatment, "
           "which together establish medical necessity for the services billed.";
  if (text::contains(r, "experimental") || text::contains(r, "investigational"))
    return quoted +
           "Acupuncture is neither experimental nor investigational: it is a licensed, established "
           "treatment, "
           "recommended by clinical practice guidelines for several pain conditions and covered by many "
           "plans, "
           "including Medicare for chronic low back pain.";
  if (text::contains(r, "author"))
    return quoted +
           "Authorization was requested in good faith; the services were medically necessary, and we ask "
           "that the "
           "claim be reviewed on its clinical merits or authorization granted retroactively.";
  if (text::contains(r, "code") || text::contains(r, "modifier") || text::contains(r, "coding"))
    return quoted +
           "The procedure and diagnosis codes billed describe the services rendered and are supported by the "
           "time-documented visit notes enclosed.";
  if (text::contains(r, "limit") || text::contains(r, "maximum") || text::contains(r, "exceed"))
    return quoted +
           "We ask for an exception to the visit limit because the patient is improving and stopping "
           "treatment now "
           "would risk losing the gains made.";
  if (text::contains(r, "cover") || text::contains(r, "exclu") || text::contains(r, "benefit"))
    return quoted +
           "The diagnosis treated falls within the plan's acupuncture benefit, and the enclosed records show "
           "that the "
           "services were provided for a covered condition.";
  // An empty reason matches no keyword and gets this general rebuttal with no quotation.
  return quoted +
         "We believe the denial was made in error; the enclosed records show that the services were "
         "medically "
         "necessary and correctly billed.";
}

// The RE line and the introduction add claim reference, denial date and DOB only when they were
// given.
json appeal(const Letter& l) {
  json s;
  std::string re = "RE: Appeal of Claim Denial — " + l.patient;
  if (!l.claim_ref.empty()) re += ", Claim " + l.claim_ref;
  if (!l.denial_date.empty()) re += ", denied " + l.denial_date;
  s["re_line"] = re;
  std::string to = l.insurer.empty() ? "Appeals Department" : l.insurer + " Appeals Department";
  s["introduction"] =
      "Dear " + to +
      ",\n\nI am writing to appeal the denial of coverage for acupuncture services provided to " + l.patient +
      (l.dob.empty() ? "" : " (DOB " + l.dob + ")") +
      (l.claim_ref.empty() ? "" : " under claim " + l.claim_ref) +
      (l.denial_date.empty() ? "" : ", denied on " + l.denial_date) +
      ". I respectfully request a full reconsideration.";
  s["denial_rebuttal"] = rebuttal_for(l);
  std::vector<std::string> ev;
  // Evidence lines are joined with newlines, starting with the shared clinical summary.
  ev.push_back(clinical_summary(l));
  if (!l.procedures.empty()) ev.push_back(ended("Services billed: " + procedures_text(l)));
  if (!l.treatment.empty()) ev.push_back(ended("Treatment provided: " + l.treatment));
  s["clinical_evidence"] = text::join(ev, "\n");
  s["regulatory_support"] =
      "Under the Affordable Care Act's claims and appeals rules (45 CFR 147.136), and for employer plans the "
      "ERISA "
      "claims procedure regulation (29 CFR 2560.503-1), the member is entitled to a full and fair review of "
      "this "
      "denial and, if it is upheld, to an independent external review. Please include the clinical criteria "
      "used in "
      "any decision that upholds the denial.";
  // The letter's signature block signs it; the conclusion does not sign off a second time.
  s["conclusion"] =
      "For these reasons, I ask that the denial be overturned and the claim reprocessed for payment. " +
      contact_line(l) + " Treatment records are available from " + provider_line(l) +
      (l.npi.empty() ? "" : " (NPI " + l.npi + ")") + ".";
  return s;
}

}  // namespace

Result<json> generate_letter(const json& body, const Translator& translator) {
  // Parsing fails fast: the first invalid field returns its 400 before any translation.
  LGV_ASSIGN_OR_RETURN(auto letter, parse(body));
  // Free text containing CJK characters goes through the translator; frequency is translated
  // before cadence_of reads it, so a translated wording can still set the session count.
  for (std::string* t :
       {&letter.complaint, &letter.treatment, &letter.tongue_pulse, &letter.denial_reason, &letter.frequency})
    if (text::has_cjk(*t)) *t = translator.translate(*t);
  for (auto& d : letter.diagnoses)
    if (text::has_cjk(d.second)) d.second = translator.translate(d.second);
  // The count a letter asks for is the one its cadence names: 2x/week for 4 weeks is 8 sessions.
  if (auto cadence = cadence_of(letter.frequency))
    letter.sessions = std::min(cadence->first * cadence->second, kMaxSessions);
  // parse admits only prior_auth or appeal, so every other case here is appeal.
  json sections = letter.type == "prior_auth" ? prior_auth(letter) : appeal(letter);
  // The response has the shape {"letter_type": ..., "sections": {...}}, with section names as
  // keys.
  return json{{"letter_type", letter.type}, {"sections", sections}};
}

}  // namespace lgv::service
