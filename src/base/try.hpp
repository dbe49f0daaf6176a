// Early returns for std::expected results, shared by every room of the host and by the service.
#pragma once

#include <expected>
#include <utility>

// Returns the error of a failed Result<void>-like expression from the enclosing function.
#define LGV_TRY(expr)                                             \
  do {                                                            \
    if (auto lgv_try_result_ = (expr); !lgv_try_result_)          \
      return std::unexpected(std::move(lgv_try_result_.error())); \
  } while (false)

// Declares `decl` from the value of a Result-returning expression, or returns its error from the
// enclosing function: LGV_ASSIGN_OR_RETURN(auto stmt, Statement::prepare(db, sql));
#define LGV_ASSIGN_OR_RETURN(decl, expr) LGV_ASSIGN_OR_RETURN_IMPL(decl, expr, LGV_ASSIGN_NAME(__LINE__))
#define LGV_ASSIGN_NAME(line) LGV_ASSIGN_JOIN(lgv_assign_, line)
#define LGV_ASSIGN_JOIN(a, b) a##b
#define LGV_ASSIGN_OR_RETURN_IMPL(decl, expr, tmp)          \
  auto tmp = (expr);                                        \
  if (!tmp) return std::unexpected(std::move(tmp.error())); \
  decl = std::move(*tmp)
