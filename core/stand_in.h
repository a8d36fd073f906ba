// A stand-in answers for a body of the module that is not written yet: it answers what
// its callers expect, and the first time it answers in a process it writes one line
// naming the function it stands for to the debugger output, so that an answer that
// ran no rule is never silent.
//
//   void (*UpdatePaperSizeLimits)(COemUIPlugin* pPlugin) = StandIn<"UpdatePaperSizeLimits", Nothing>;
//
// makes a function of the entry's own type that says so once and then answers as the
// answer does: Nothing, No (FALSE), Zero, or a function of the entry's arguments.
#pragma once
#include <atomic>
#include <cstddef>

#include "platform/base.h"

// A stand-in's name as a template argument (ASCII).
template <size_t N>
struct StandInName {
  WCHAR text[N];
  consteval StandInName(const char (&name)[N]) {
    for (size_t i = 0; i < N; ++i) text[i] = static_cast<WCHAR>(name[i]);
  }
};

// Writes "KVDRVUI: stand-in answered: NAME" to the debugger output.
void ReportStandIn(LPCWSTR pszName);

// The one line of a stand-in, the first time it answers.
template <StandInName kName>
void StandInAnswers() {
  static std::atomic_flag reported;
  if (!reported.test_and_set(std::memory_order_relaxed)) ReportStandIn(kName.text);
}

template <StandInName kName, auto kAnswer>
inline constexpr auto StandIn = [](auto... args) {
  StandInAnswers<kName>();
  return kAnswer(args...);
};

// The plain answers.
struct NothingAnswer {
  template <typename... Args>
  void operator()(Args...) const {}
};
struct NoAnswer {
  template <typename... Args>
  BOOL operator()(Args...) const {
    return FALSE;
  }
};
struct ZeroAnswer {
  template <typename... Args>
  LONG operator()(Args...) const {
    return 0;
  }
};
inline constexpr NothingAnswer Nothing{};
inline constexpr NoAnswer No{};
inline constexpr ZeroAnswer Zero{};
