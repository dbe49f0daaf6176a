import type { Texts } from "./types";

export const common = {
  "common.loading": ["Loading...", "加载中..."],
  "common.save": ["Save", "保存"],
  "common.cancel": ["Cancel", "取消"],
  "common.delete": ["Delete", "删除"],
  "common.edit": ["Edit", "编辑"],
  "common.confirm": ["Confirm", "确认"],
  "common.logout": ["Log Out", "退出登录"],
  "common.or": ["OR", "或"],
  "common.email": ["Email", "邮箱"],
  "common.password": ["Password", "密码"],
  "common.name": ["Full Name", "姓名"],
} satisfies Texts;

export const nav = {
  "nav.patients": ["Patients", "患者"],
  "nav.schedule": ["Appointments", "预约"],
  "nav.knowledge": ["Knowledge", "知识"],
  "nav.account": ["Account", "账户"],
  "nav.settings": ["Settings", "设置"],
} satisfies Texts;

export const brand = {
  "brand.title": ["Lingvale", "青岚"],
  "brand.subtitle": ["DIGITAL CLINIC", "Lingvale · 数字诊所"],
} satisfies Texts;

export const login = {
  "login.title": ["Sign in to Lingvale", "登录到青岚"],
  "login.subtitle": ["AI-assisted clinical workbench for LGV practitioners", "AI 辅助的中医诊疗工作台"],
  "login.submit": ["Log In", "登录"],
  "login.register": ["Create Account", "注册新账号"],
  "login.google": ["Continue with Google", "使用 Google 账号"],
  "login.googleNote": [
    "Google sign-in is available on the web only. If you signed up with Google, first set a password at {site}/account, then sign in here with your email and that password.",
    "Google 登录仅在网页版提供。如果您使用 Google 注册，请先在 {site}/account 设置密码，然后在此用邮箱和该密码登录。",
  ],
  "login.signIn": ["Log In", "登录"],
  "login.signUp": ["Sign Up", "注册"],
} satisfies Texts;

export const account = {
  "account.profile": ["Profile", "个人资料"],
  "account.verified": ["Verified", "邮箱已验证"],
  "account.notVerified": ["Not verified", "未验证"],
} satisfies Texts;

export const sidebar = {
  "sidebar.patientList": ["Patients", "患者"],
  "sidebar.collapse": ["Collapse", "收起"],
  "sidebar.expand": ["Expand", "展开"],
  "sidebar.empty": ["No patients", "暂无患者"],
  "sidebar.viewAll": ["Manage patients →", "患者管理 →"],
} satisfies Texts;

export const patients = {
  "patients.count": ["{n} patients", "{n} 位患者"],
  "patients.new": ["+ New Patient", "+ 新建患者"],
  "patients.searchPlaceholder": ["Search by name...", "搜索患者姓名..."],
  "patients.filterAll": ["All", "全部"],
  "patients.filterUpcoming": ["Upcoming", "近期预约"],
  "patients.filterArchived": ["Archived", "已归档"],
  "patients.empty": [
    "No patients yet. Click the button above to create your first.",
    "暂无患者，点击右上角新建第一位患者。",
  ],
  "patients.noMatch": ["No patients match your search.", "没有匹配的患者。"],
} satisfies Texts;
