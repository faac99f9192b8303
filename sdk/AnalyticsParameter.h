#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace sdk {

// One named value of an analytics event: text, a 64-bit integer or a double.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;

    AnalyticsParameter(std::string parameterName, std::string text)
        : name(std::move(parameterName)), value(std::move(text)) {}
    AnalyticsParameter(std::string parameterName, const char* text)
        : name(std::move(parameterName)), value(std::string(text)) {}
    AnalyticsParameter(std::string parameterName, std::int64_t number)
        : name(std::move(parameterName)), value(number) {}
    AnalyticsParameter(std::string parameterName, double number) : name(std::move(parameterName)), value(number) {}
};

}  // namespace sdk
