#pragma once
#include "platform/LanguageModel.h"

// No language model comes with the Linux desktop: the on-device classification
// and the written summaries are not offered, and the day summaries fall back to
// their plain phrases.
class UnavailableLanguageModel final : public LanguageModel {
public:
    Availability availability() const override;
    // A conversation that answers every prompt with an error.
    std::unique_ptr<LanguageModelSession> makeSession(const QString& instructions) override;

    static QString reason();
};
