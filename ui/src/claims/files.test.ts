import { describe, expect, it } from "vitest";
import { fileCount, folderOfPath, formatFileSize, formatFileTime } from "./files";

describe("claim files display", () => {
  it.each([
    [0, "0 B"],
    [512, "512 B"],
    [1023, "1023 B"],
    [1024, "1.0 KB"],
    [2048, "2.0 KB"],
    [1_048_576, "1024.0 KB"],
  ])("shows %i bytes as %s", (bytes, text) => {
    expect(formatFileSize(bytes)).toBe(text);
  });

  it.each([
    [
      "C:\\Users\\x\\AppData\\Roaming\\app\\claims\\p1\\837P_A_B_20240305.x12",
      "C:\\Users\\x\\AppData\\Roaming\\app\\claims\\p1",
    ],
    [
      "/home/x/.local/share/com.lingvale.desktop/claims/p1/837P_A_B_20240305.x12",
      "/home/x/.local/share/com.lingvale.desktop/claims/p1",
    ],
    ["C:\\mixed/dir\\file.pdf", "C:\\mixed/dir"],
    ["/file.x12", "/file.x12"],
    ["file.x12", "file.x12"],
  ])("takes the folder of %s", (path, folder) => {
    expect(folderOfPath(path)).toBe(folder);
  });

  it("counts files in fixed English", () => {
    expect([0, 1, 2].map(fileCount)).toEqual(["0 files", "1 file", "2 files"]);
  });

  it("shows the time with year, month, day, hour and minute", () => {
    const seconds = new Date(2024, 2, 5, 9, 7).getTime() / 1000;
    const shown = formatFileTime(seconds);
    expect(shown).toContain("2024");
    expect(shown).toMatch(/09:07|9:07/);
  });
});
