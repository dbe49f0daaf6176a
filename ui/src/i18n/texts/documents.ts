import type { Texts } from "./types";

export const billing = {
  "billing.icd10": ["ICD-10 Codes", "ICD-10 诊断码"],
  "billing.cpt": ["CPT Codes", "CPT 操作码"],
  "billing.suggested": ["AI Suggested", "AI 建议"],
  "billing.confirmed": ["Confirmed", "已确认"],
  "billing.units": ["Units", "单位数"],
  "billing.addCode": ["Add Code", "添加代码"],
  "billing.total": ["Total", "合计"],
  "billing.insurer": ["Insurance", "保险"],
  "billing.selectPlan": ["Plan", "保险计划"],
  "billing.noInsurer": ["None", "无"],
  "billing.codes": ["Billing Codes", "账单编码"],
} satisfies Texts;

export const report = {
  "report.superbill": ["Generate Superbill", "生成账单"],
  "report.soapNote": ["SOAP Note", "SOAP 病历"],
  "report.clinicalReport": ["Clinical Report", "临床报告"],
  "report.generating": ["Generating...", "生成中..."],
  "report.noClinicProfile": ["Please complete clinic settings first", "请先在设置中填写诊所信息"],
  "report.preview": ["Report Preview", "报告预览"],
  "report.confirmReRefine": ["Re-refine?", "重新润色？"],
  "report.confirmReRefineDesc": [
    "Your edits to the English version will be overwritten.",
    "英文版的编辑内容将被覆盖。",
  ],
  "report.refinedAt": ["Refined at", "润色于"],
  "report.exportPdf": ["Save PDF", "保存 PDF"],
  "report.saveDraft": ["Save Draft", "保存草稿"],
  "report.complianceOk": ["Compliant", "符合要求"],
  "report.complianceWarn": ["Attention Required", "需要注意"],
  "report.translateBtn": ["AI Refine for Insurance", "AI 润色"],
  "report.retranslateBtn": ["Re-refine", "重新润色"],
  "report.translating": ["Refining…", "AI 润色中…"],
  "report.translateTitle": [
    "AI translates and refines the report into professional English optimized for insurance claims.",
    "AI 翻译并润色为符合保险报销标准的专业英文。",
  ],
  "report.exportClaim": ["Export 837P Claim File", "导出 837P 理赔文件"],
  "report.claimPayerId": ["Payer ID", "保险公司 Payer ID"],
  "report.claimPayerName": ["Payer Name", "保险公司名称"],
  "report.claimPayerNameHint": [
    "The insurance company name as shown on the patient's insurance card. Must match the name in Office Ally.",
    "填写患者保险卡上的保险公司全称，需与 Office Ally 系统中的名称一致。",
  ],
  "report.claimPayerIdHint": [
    "Log in to Office Ally Service Center → Payer List, search by insurer name to find the Payer ID (typically a 5-digit number).",
    "登录 Office Ally Service Center → Payer List，搜索保险公司名称即可查到对应的 Payer ID（通常为5位数字）。",
  ],
  "report.claimPriorAuth": ["Prior Authorization Number", "预授权号"],
  "report.claimPriorAuthHint": [
    "Required only if the insurer mandates prior authorization. Leave blank for most initial claims.",
    "如保险公司要求预授权，填写获批的授权号。大部分首次理赔无需填写，可留空。",
  ],
  "report.claimValidationError": ["Please complete the following first:", "请先完善以下信息："],
  "report.claimGenerate": ["Generate Claim File", "生成理赔文件"],
} satisfies Texts;

export const claim = {
  "claim.title": ["837P Claim File", "837P 理赔文件"],
  "claim.sectionProvider": ["Provider / Clinic", "医师 / 诊所"],
  "claim.sectionPatient": ["Patient Information", "患者信息"],
  "claim.sectionPayer": ["Insurance / Payer", "保险 / 付款方"],
  "claim.sectionServices": ["Service Lines", "服务项目"],
  "claim.serviceDate": ["Service Date", "服务日期"],
  "claim.totalCharge": ["Total Charge", "总费用"],
  "claim.memberIdLabel": ["Member ID", "会员号"],
  "claim.groupLabel": ["Group Number", "团体号"],
  "claim.patientDob": ["Date of Birth", "出生日期"],
  "claim.patientGender": ["Gender", "性别"],
  "claim.backToVisit": ["Back to Visit", "返回就诊记录"],
  "claim.filesTitle": ["Claim Files", "理赔文件"],
  "claim.filesEmpty": ["No claim files generated yet", "尚未生成理赔文件"],
  "claim.delete": ["Delete", "删除"],
  "claim.deleteConfirm": ["Delete this file?", "确定删除此文件？"],
  "claim.replaceConfirm": [
    "A file named {name} is already in this patient's folder. Replace it?",
    "该患者文件夹中已有名为 {name} 的文件。是否替换？",
  ],
  "claim.fileCreated": ["File created", "生成成功"],
  "claim.openFolder": ["Open Folder", "打开文件夹"],
} satisfies Texts;

export const letter = {
  "letter.priorAuth": ["Prior Auth", "预授权"],
  "letter.appeal": ["Appeal Letter", "申诉信"],
  "letter.priorAuthTitle": ["Prior Authorization Request", "预授权请求函"],
  "letter.appealTitle": ["Appeal Letter", "拒赔申诉函"],
  "letter.generate": ["AI Generate", "AI 生成"],
  "letter.generating": ["Generating…", "生成中…"],
  "letter.savePdf": ["Save PDF", "保存 PDF"],
  "letter.saving": ["Saving…", "保存中…"],
  "letter.savedToFolder": ["Saved to patient folder", "已保存至患者文件夹"],
  "letter.sessionsRequested": ["Sessions Requested", "申请疗次"],
  "letter.treatmentFrequency": ["Treatment Frequency", "治疗频率"],
  "letter.denialInfo": ["Denial Information", "拒赔信息"],
  "letter.denialReason": ["Denial Reason", "拒赔原因"],
  "letter.denialDate": ["Denial Date", "拒赔日期"],
  "letter.claimReference": ["Claim Reference", "理赔编号"],
  "letter.requestedServices": ["Requested Services", "申请服务"],
  "letter.generatedSuccess": ["Letter generated successfully", "生成成功"],
  "letter.emptyState": [
    "Click 'AI Generate' to create a letter from visit data",
    "点击「AI 生成」按钮，基于就诊数据自动生成信函",
  ],
  "letter.draftNotSaved": [
    "The letter was generated, but its draft could not be stored: {message}",
    "信函已生成，但草稿未能保存：{message}",
  ],
  "letter.noSections": [
    "The letter service answered without letter sections",
    "信函服务的回复中没有信函内容",
  ],
} satisfies Texts;

export const documentFile = {
  "document.replaceConfirm": [
    "{name} is already in the patient's folder. Replace it?",
    "患者文件夹中已有 {name}，要替换吗？",
  ],
  "document.draftNotSaved": ["The draft could not be saved: {message}", "草稿未能保存：{message}"],
} satisfies Texts;
