import { useEffect, useState } from "react";
import { Link, useSearchParams } from "react-router";
import { deleteClaimFile, getPatient, listClaimFiles, openClaimFolder, type ClaimFile } from "../host";
import { useI18n } from "../i18n";
import { useBreadcrumb } from "../layout";
import { patientPath } from "../lib/paths";
import { useLoad } from "../lib/useLoad";
import { fileCount, folderOfPath, formatFileSize, formatFileTime } from "./files";
import { Notice } from "../ui";

export const NOTICE_MS = 4000;

// A folder that cannot be read shows as empty, without a message.
async function loadFiles(patientId: string): Promise<{ files: ClaimFile[]; name: string }> {
  try {
    const [files, patient] = await Promise.all([listClaimFiles(patientId), getPatient(patientId)]);
    return { files, name: patient?.name ?? "" };
  } catch {
    return { files: [], name: "" };
  }
}

/** The files in one patient's folder: claim files and saved documents, newest first. */
export function ClaimFilesPage() {
  const { t } = useI18n();
  const [params] = useSearchParams();
  const patientId = params.get("patientId") ?? "";
  const created = params.get("created") ?? "";
  const load = useLoad(async () => (patientId ? loadFiles(patientId) : null), [patientId]);
  const [notice, setNotice] = useState(() => (created ? t("claim.fileCreated") : ""));

  const name = load.data?.name ?? "";
  const detailPath = patientPath(patientId);
  useBreadcrumb(
    name
      ? [
          { label: t("nav.patients"), to: "/patients" },
          { label: name, to: detailPath },
          { label: t("claim.filesTitle") },
        ]
      : [{ label: t("claim.filesTitle") }],
  );

  useEffect(() => {
    if (!notice) return;
    const timer = window.setTimeout(() => setNotice(""), NOTICE_MS);
    return () => window.clearTimeout(timer);
  }, [notice]);

  if (!patientId) return <p className="p-6">{t("screen.missingPatientId")}</p>;
  if (!load.data) return <p className="p-6 text-(--text-secondary)">{t("common.loading")}</p>;
  return (
    <FileList
      patientId={patientId}
      name={name}
      detailPath={detailPath}
      notice={notice}
      first={load.data.files}
    />
  );
}

interface FileListProps {
  patientId: string;
  name: string;
  detailPath: string;
  notice: string;
  first: ClaimFile[];
}

function FileList({ patientId, name, detailPath, notice, first }: FileListProps) {
  const { t } = useI18n();
  const [files, setFiles] = useState(first);

  const remove = async (filename: string) => {
    if (!window.confirm(t("claim.deleteConfirm"))) return;
    try {
      await deleteClaimFile(patientId, filename);
      setFiles((list) => list.filter((f) => f.filename !== filename));
    } catch {
      // Nothing changes on screen; the file is still listed.
    }
  };

  const folder = files[0] ? folderOfPath(files[0].path) : "";

  return (
    <div className="mx-auto flex max-w-3xl flex-col gap-4 p-6">
      <div className="flex items-baseline justify-between">
        <div className="flex items-baseline gap-3">
          <h1 className="text-xl font-semibold">{t("claim.filesTitle")}</h1>
          {name && (
            <Link to={detailPath} className="text-sm lgv-faint">
              {name}
            </Link>
          )}
        </div>
        <span className="text-sm text-(--text-secondary)" data-testid="file-count">
          {fileCount(files.length)}
        </span>
      </div>

      <div className="flex items-center gap-3 rounded px-3 py-2 lgv-sunk">
        <span className="min-w-0 flex-1 truncate font-mono text-xs" title={folder} data-testid="folder">
          {folder}
        </span>
        <button
          type="button"
          className="lgv-btn lgv-btn-ghost"
          onClick={() => void openClaimFolder(patientId).catch(() => {})}
        >
          {t("claim.openFolder")}
        </button>
      </div>

      {notice && <Notice tone="success">{notice}</Notice>}

      {files.length === 0 ? (
        <p className="py-8 text-center text-(--text-secondary)">{t("claim.filesEmpty")}</p>
      ) : (
        <ul className="flex flex-col gap-2">
          {files.map((file) => (
            <li
              key={file.filename}
              className="rounded border p-3 border-(--border-hairline)"
              data-testid="claim-file"
            >
              <div className="flex items-center gap-3">
                <span className="min-w-0 flex-1 truncate font-mono text-sm">{file.filename}</span>
                <button
                  type="button"
                  className="text-sm lgv-danger-ink"
                  onClick={() => void remove(file.filename)}
                >
                  {t("claim.delete")}
                </button>
              </div>
              <p className="mt-1 text-xs text-(--text-secondary)">
                {formatFileSize(file.size_bytes)} · {formatFileTime(file.created_at)}
              </p>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
