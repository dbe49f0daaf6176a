import { describe, expect, it } from "vitest";
import type { ClinicProfile } from "../host";
import { feeFromInput, unitsFromInput } from "../lib/billingCodes";
import {
  composeAddress,
  composeProviderName,
  cptRowsFromText,
  defaultCptRows,
  emptyFields,
  fieldsFromProfile,
  profileUpdate,
  type SettingsFields,
} from "./profile";

const fields = (values: Partial<SettingsFields>): SettingsFields => ({ ...emptyFields(), ...values });
const DEFAULT_JSON =
  '[{"code":"97810","description":"Acupuncture, initial 15 min","units":1,"fee":80},' +
  '{"code":"97811","description":"Acupuncture, each addl 15 min","units":3,"fee":50}]';

describe("composed fields", () => {
  it.each([
    [
      {
        clinic_address_street: "123 Main St",
        clinic_address_city: "Los Angeles",
        clinic_address_state: "CA",
        clinic_address_zip: "90001",
      },
      "123 Main St, Los Angeles, CA, 90001",
    ],
    [{ clinic_address_street: "123 Main St" }, "123 Main St"],
    [{ clinic_address_city: "Los Angeles", clinic_address_zip: "90001" }, "Los Angeles, 90001"],
    [
      { clinic_address_street: "1 Elm St", clinic_address_city: "Reno", clinic_address_state: "NV" },
      "1 Elm St, Reno, NV",
    ],
    [{ clinic_address_street: "  " }, "  "],
    [{}, ""],
  ])("composes the address of %j as %j", (values, address) => {
    expect(composeAddress(fields(values))).toBe(address);
  });

  it.each([
    [{ provider_first_name: "Ann" }, "Ann"],
    [{ provider_last_name: "Zhao" }, "Zhao"],
    [{ provider_first_name: "Lin", provider_last_name: "Zhao" }, "Lin Zhao"],
    [{ provider_first_name: "晓梅", provider_last_name: "王" }, "王晓梅"],
    [{ provider_first_name: " ", provider_last_name: "Zhao" }, "  Zhao"],
    [{}, ""],
  ])("composes the provider name of %j as %j", (values, name) => {
    expect(composeProviderName(fields(values))).toBe(name);
  });
});

describe("profileUpdate", () => {
  it("sends nothing but the default rows for an untouched form", () => {
    expect(profileUpdate(emptyFields(), defaultCptRows())).toEqual({ default_cpt_codes: DEFAULT_JSON });
  });

  it("sends filled fields as typed, in order, and leaves empty ones out", () => {
    const data = profileUpdate(
      fields({
        clinic_name: " Clinic ",
        clinic_address_street: "1 Elm St",
        clinic_fax: "",
        provider_first_name: "Ann",
        tax_id: "12-3",
      }),
      [],
    );
    expect(Object.keys(data)).toEqual([
      "clinic_name",
      "clinic_address",
      "clinic_address_street",
      "provider_name",
      "provider_first_name",
      "tax_id",
      "default_cpt_codes",
    ]);
    expect(data).toMatchObject({
      clinic_name: " Clinic ",
      clinic_address: "1 Elm St",
      provider_name: "Ann",
      default_cpt_codes: "[]",
    });
    expect("clinic_fax" in data).toBe(false);
  });

  it("writes extra members of stored rows back", () => {
    const rows = cptRowsFromText(
      '[{"code":"97813","description":"E-stim","units":2,"fee":65.5,"modifier":"GP"}]',
    );
    expect(profileUpdate(emptyFields(), rows).default_cpt_codes).toBe(
      '[{"code":"97813","description":"E-stim","units":2,"fee":65.5,"modifier":"GP"}]',
    );
  });
});

describe("stored default rows", () => {
  it.each([
    [null, DEFAULT_JSON],
    ["", DEFAULT_JSON],
    ["not json", DEFAULT_JSON],
    ['{"code":"x"}', DEFAULT_JSON],
    ["[]", DEFAULT_JSON],
    [
      '[{"code":"97813","description":"E-stim","units":2,"fee":65}]',
      '[{"code":"97813","description":"E-stim","units":2,"fee":65}]',
    ],
  ])("reads %j", (text, json) => {
    expect(JSON.stringify(cptRowsFromText(text))).toBe(json);
  });

  it("fills the form from a profile, null values as empty texts", () => {
    const profile = {
      id: "default",
      clinic_name: "Clinic",
      clinic_fax: null,
      updated_at: "x",
    } as unknown as ClinicProfile;
    const f = fieldsFromProfile(profile);
    expect(f.clinic_name).toBe("Clinic");
    expect(f.clinic_fax).toBe("");
    expect(f.oa_submitter_id).toBe("");
  });
});

describe("typed numbers", () => {
  it.each([
    ["3", 3],
    ["2.7", 2],
    ["0", 1],
    ["", 1],
    ["abc", 1],
    ["-2", -2],
  ])("units %j give %d", (text, units) => {
    expect(unitsFromInput(text)).toBe(units);
  });

  it.each([
    ["80", 80],
    ["12.34", 12.34],
    ["", 0],
    ["x", 0],
    ["-5", -5],
  ])("fee %j gives %d", (text, fee) => {
    expect(feeFromInput(text)).toBe(fee);
  });
});
