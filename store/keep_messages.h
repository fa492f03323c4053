// The messages of the trash and of the cases' earlier versions, word for word as the user
// sees them.
#pragma once

namespace taiyi {

inline constexpr char kMsgNoSuchCase[] = "没有这个案例！";
inline constexpr char kMsgNoSuchVersion[] = "这个案例没有这个历史版本！";
inline constexpr char kMsgNoSuchTrashEntry[] = "回收站里没有这个案例！";
inline constexpr char kMsgCannotReadTrash[] = "无法读取回收站！";
inline constexpr char kMsgCannotRestoreCase[] = "无法从回收站恢复案例！";
inline constexpr char kMsgCannotPurgeTrash[] = "无法清除回收站里的案例！";
inline constexpr char kMsgCannotReadVersions[] = "无法读取案例的历史版本！";

}  // namespace taiyi
