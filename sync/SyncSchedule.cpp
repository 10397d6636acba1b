#include "sync/SyncSchedule.h"

#include <cstdio>

#include "base/TextCodec.h"
#include "sync/CalDav.h"

namespace rilo {

void CalendarSyncSchedule::Ended(bool ok, TimeValue now) {
    failures_ = ok ? 0 : failures_ + 1;
    next_ = now + (failures_ >= kSyncFailuresBeforeBackoff ? kSyncBackoffSeconds : kSyncPeriodSeconds);
}

std::string ValidateSyncAccount(const std::string& url, const std::string& user, bool enabled) {
    if (!url.empty() && UrlOrigin(url).size() <= std::string(url.compare(0, 8, "https://") == 0 ? "https://" : "http://").size()) {
        return "服务器地址应以 http:// 或 https:// 开头, 后接服务器名";
    }
    if (enabled && (url.empty() || user.empty())) return "自动同步需要服务器地址和用户名";
    return std::string();
}

std::string SyncFailureWords(const SyncOutcome& outcome) {
    switch (outcome.failure) {
        case DavFailure::kAuth: return "用户名或密码错误";
        case DavFailure::kProxyAuth: return "代理服务器要求登录";
        case DavFailure::kRefused: return "服务器拒绝了请求";
        case DavFailure::kBadAnswer: return "服务器的回答无法读取";
        case DavFailure::kTransport:
            switch (outcome.transportFailure) {
                case HttpFailure::kTimeout: return "服务器没有及时回答";
                case HttpFailure::kCertificate: return "服务器的证书不受信任";
                case HttpFailure::kBadAnswer: return "服务器的回答不完整";
                case HttpFailure::kNetwork:
                case HttpFailure::kNone: break;
            }
            return "无法连接到服务器 (没有网络)";
        case DavFailure::kNone: break;
    }
    return "本机的数据文件无法写入";
}

namespace {

std::string CountsLine(int sent, int received, int deleted, int conflicts) {
    char line[96];
    std::snprintf(line, sizeof line, "同步成功: 发送 %d, 接收 %d, 删除 %d, 冲突 %d", sent, received, deleted, conflicts);
    return line;
}

// The festivals' calendar on a line of its own.
std::string FestivalsLine(int sent, int deleted) {
    char line[64];
    std::snprintf(line, sizeof line, "\r\n节日: 上传 %d, 删除 %d", sent, deleted);
    return line;
}

}  // namespace

std::string SyncResultLine(const SyncOutcome& outcome) {
    if (outcome.ok) {
        const SyncCounts& c = outcome.counts;
        const FestivalUploadCounts& f = outcome.festivals;
        return CountsLine(c.sent, c.received, c.deleted, c.conflicts) +
               (outcome.festivalsUploaded ? FestivalsLine(f.sent, f.deleted) : std::string());
    }
    return "同步失败: " + SyncFailureWords(outcome);
}

std::string StoredSyncResultLine(const std::string& stored) {
    int sent = 0, received = 0, deleted = 0, conflicts = 0, festivalsSent = 0, festivalsDeleted = 0;
    const int read = std::sscanf(stored.c_str(), "ok: sent %d, received %d, deleted %d, conflicts %d; festivals: sent %d, deleted %d",
                                 &sent, &received, &deleted, &conflicts, &festivalsSent, &festivalsDeleted);
    if (read == 4) return CountsLine(sent, received, deleted, conflicts);
    if (read == 6) return CountsLine(sent, received, deleted, conflicts) + FestivalsLine(festivalsSent, festivalsDeleted);
    if (stored.compare(0, 8, "failed: ") == 0) return "同步失败: " + Utf8ToGbk(stored.substr(8));
    if (stored == "running") return "同步没有完成";
    return std::string();
}

std::string ImportSummaryText(const ImportOutcome& outcome, std::size_t maxRefusals) {
    char line[160];
    std::snprintf(line, sizeof line, "导入了 %d 个提醒, 跳过 %d 个 (本机已有相同 UID 的提醒), 拒绝 %d 个",
                  outcome.imported, outcome.skipped, static_cast<int>(outcome.refused.size()));
    std::string text = line;
    for (std::size_t i = 0; i < outcome.refused.size() && i < maxRefusals; ++i) {
        text += "\r\n" + Utf8ToGbk(outcome.refused[i]);
    }
    if (outcome.refused.size() > maxRefusals) {
        std::snprintf(line, sizeof line, "\r\n... 另有 %d 个被拒绝", static_cast<int>(outcome.refused.size() - maxRefusals));
        text += line;
    }
    return text;
}

}  // namespace rilo
