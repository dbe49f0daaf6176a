// A file save's byte array is decoded while the request text is parsed. Every answer must be the one
// the parsed JSON value gives through the ordinary argument decoder, refusals included.
#include "lib/request_text.hpp"

#include "db_fixture.hpp"

namespace lgv {
namespace {

// Each test gets the fixture's database, so both decoding paths run the same command against the
// same stored state.
class RequestText : public test::DbFixture {
 protected:
  // The answer through the whole JSON value, as the request was decoded before.
  std::string through_value(const std::string& text) {
    // Every case in the first test is valid JSON, so this reference path is expected to parse all
    // of them; if one failed, the library's parse exception would end the test.
    const auto request = nlohmann::json::parse(text);
    // A request without "args" is answered as if it carried an empty object. Otherwise the member
    // is passed on whatever its type, as in the last case, where it is an array.
    const auto args = request.contains("args") ? request["args"] : nlohmann::json::object();
    // The command must be a JSON string here, because get<std::string> throws on any other type.
    return page_call(db(), request["cmd"].get<std::string>(), args);
  }
};

// page_call_text reads the byte array while it parses the text. For every case it must return
// exactly the answer text that the full parse plus page_call gives, refusals for bad bytes, wrong
// types or missing fields included.
TEST_F(RequestText, FileBytesAnswersAsTheJsonValueDoes) {
  // The prefix is left open. Each case adds a fileBytes member and closes both objects, so every
  // case built on it carries patientId and filename.
  const std::string save = R"({"cmd":"save_patient_file_bytes","args":{"patientId":"p1","filename":"f.bin",)";
  // A second command that takes a byte array, tried with and without its extension argument.
  const std::string card = R"({"cmd":"save_insurance_card","args":{"patientId":"p1","side":"front",)";
  const std::string cases[] = {
      save + R"("fileBytes":[0,1,127,255]}})",
      save + R"("fileBytes":[]}})",
      save + "\"fileBytes\" : [ 1 ,\n 2\t, 3 ] }}",
      save + R"("fileBytes":[1,256,"x"]}})",
      save + R"("fileBytes":[-1]}})",
      save + R"("fileBytes":[1.5]}})",
      save + R"("fileBytes":[1e2]}})",
      save + R"("fileBytes":["a\"b"]}})",
      save + R"("fileBytes":[null]}})",
      save + R"("fileBytes":[true]}})",
      save + R"("fileBytes":[[1,2],3]}})",
      save + R"("fileBytes":[{"a":[1]},300]}})",
      save + R"("fileBytes":[18446744073709551615]}})",
      save + R"("fileBytes":[99999999999999999999]}})",
      save + R"("fileBytes":"text"}})",
      save + R"("fileBytes":{"0":1}}})",
      save + R"("fileBytes":null}})",
      save + R"("fileBytes":[1],"fileBytes":"later"}})",
      save + R"("fileBytes":"earlier","fileBytes":[7,8]}})",
      save + R"("fileBytes":[1,999],"fileBytes":[9]}})",
      R"({"args":{"patientId":"p1","filename":"f.bin","fileBytes":[5]},"cmd":"save_patient_file_bytes"})",
      R"({"cmd":"save_patient_file_bytes","args":{"filename":"f.bin","fileBytes":[5]}})",
      R"({"cmd":"save_patient_file_bytes","args":{"patientId":"p1","filename":"f.bin","fileBytes":[5]},)"
      R"("args":{"patientId":"p1","filename":"g.bin"}})",
      R"({"cmd":"save_patient_file_bytes","args":{"patientId":"p1","filename":"f.bin","data":{"fileBytes":[1]},)"
      R"("fileBytes":[2,300]}})",
      card + R"("fileBytes":[1,2],"extension":"png"}})",
      card + R"("fileBytes":[1,2000],"extension":"png"}})",
      card + R"("fileBytes":[1,2]}})",
      R"({"cmd":"get_patient","args":{"id":"none","fileBytes":[1,2,3]}})",
      // Shapes the hand-read common case must leave to the general parse, or read alike.
      R"({"cmd":"save_patient_file_bytes","args":{"patientId":"p1","filename":"f\"fileBytes\":[1]{[","fileBytes":[3]}})",
      R"({"cmd":"save_patient_file_bytes","args":{"patientId":"p1","filename":"f.bin","file\u0042ytes":[4],"fileBytes":[5]}})",
      R"({"cmd":"save_patient_file_bytes","args":{"patientId":"p1","filename":"f.bin","fileBytes":[6]},"args":{"patientId":"p1","filename":"f.bin","fileBytes":[7]}})",
      R"({"cmd":"save_patient_file_bytes","ar\u0067s":{},"args":{"patientId":"p1","filename":"f.bin","fileBytes":[8]}})",
      R"({"cmd":"save_patient_file_bytes","args":{"patientId":"p1","filename":"f.bin","fileBytes":[-0]}})",
      R"({"cmd":"save_patient_file_bytes","args":{"patientId":"p1","filename":"f.bin","fileBytes":[1.0]}})",
      R"({"cmd":"save_patient_file_bytes","args":{"patientId":"p1","filename":"f.bin","fileBytes":[2550]}})",
      R"({"cmd":"save_patient_file_bytes","args":{"patientId":"p1","filename":"f.bin","fileBytes":[ ]}})",
      R"({"cmd":"save_patient_file_bytes","args":{"patientId":"p1","x":[{"y":"]"}],"filename":"f.bin","fileBytes":[9,10]}})",
      " \n{ \"cmd\" : \"save_patient_file_bytes\" , \"args\" : { \"patientId\" : \"p1\" , \"filename\" : "
      "\"f.bin\" , \"fileBytes\" : [ 11 , 12 ] } } \r\n",
      R"({"cmd":"list_patients","args":[[1,2],{"fileBytes":[1]}]})",
  };
  // The answers are compared as whole strings, so a difference in member order or in number text
  // fails too.
  for (const auto& text : cases) {
    // Attaches the request text to any failure raised inside this iteration.
    SCOPED_TRACE(text);
    EXPECT_EQ(page_call_text(&db(), text), through_value(text));
  }
}

// Each text fails to parse as JSON. Every one must get the one not-JSON refusal, never an error
// about the byte array, even where the break lies inside that array.
TEST_F(RequestText, TextsThatAreNotJsonStayRefused) {
  const char* cases[] = {
      R"({"cmd":"save_patient_file_bytes","args":{"fileBytes":[1,2,)",
      R"({"cmd":"save_patient_file_bytes","args":{"fileBytes":[1,,2]}})",
      R"({"cmd":"save_patient_file_bytes","args":{"fileBytes":[01]}})",
      R"({"cmd":"save_patient_file_bytes","args":{"fileBytes":[1]}} trailing)",
      R"({"cmd":"save_patient_file_bytes","args":{"fileBytes":[1]},})",
      R"({"cmd":"save_patient_file_bytes","args":{"patientId":p1,"fileBytes":[1]}})",
      R"({"cmd":"save_patient_file_bytes","args":{"fileBytes":[1,2]])",
      R"({"cmd":"save_patient_file_bytes","args":{"patientId":"p1","filename":"f.bin","fileBytes":[0,00]}})",
      "",
  };
  for (const char* text : cases) {
    // The refusal is compared exactly, so the byte reader may not report an error of its own for
    // any of these texts.
    EXPECT_EQ(page_call_text(&db(), text), R"({"ok":false,"error":"invalid request: not JSON"})") << text;
  }
}

// Only the fileBytes array directly under the top-level args is taken out. The same key at the top
// level, and any other array under args, stay in the value unchanged.
TEST(ParseRequest, TakesOnlyTheTopLevelArgumentsByteArray) {
  auto parsed = parse_request(R"({"cmd":"x","args":{"fileBytes":[1,2,3],"other":[4]},"fileBytes":[9]})");
  ASSERT_TRUE(parsed);
  // file_bytes is present because the array was read; fault is false because every element is a
  // whole number from 0 to 255.
  ASSERT_TRUE(parsed->file_bytes);
  EXPECT_EQ(parsed->file_bytes->bytes, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_FALSE(parsed->file_bytes->fault);
  // The array that was read is left in the value as an empty array. The expected text lists
  // members in sorted key order, not in the order they were written.
  EXPECT_EQ(parsed->value.dump(), R"({"args":{"fileBytes":[],"other":[4]},"cmd":"x","fileBytes":[9]})");
}

}  // namespace
}  // namespace lgv
