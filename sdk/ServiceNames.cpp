/*
 * Converts the service enums to their names and back. One table per enum serves both directions,
 * so a name written by ToString is read back by FromString as the same value. The public functions
 * just pick a table; the two search templates do the work. A new enum value needs a row in its
 * table and a larger array size.
 */
#include "sdk/ServiceNames.h"

#include <array>
#include <utility>

namespace sdk {

namespace {

// Searches from the first row. A value without a row comes out as its number, so a ReviewErrorCode
// of 9 gives "9"; ValueIn would not turn that back into a value, since it matches names alone.
template <typename E, std::size_t N>
std::string NameIn(const std::array<std::pair<E, const char*>, N>& table, E value) {
    for (const auto& [v, name] : table)
        if (v == value) return name;
    return std::to_string(static_cast<int>(value));
}

// The match is exact, including case: "Required" gives ConsentStatus::Required, while "required",
// "2" and an empty name give nothing. The caller decides what a miss means; the settings reader
// keeps its earlier value.
template <typename E, std::size_t N>
std::optional<E> ValueIn(const std::array<std::pair<E, const char*>, N>& table, std::string_view name) {
    for (const auto& [v, n] : table)
        if (name == n) return v;
    return std::nullopt;
}

using D = DependencyStatus;
// The size must equal the number of rows. Too small does not compile, but too large adds pairs
// with a null name, which ValueIn must not compare.
constexpr std::array<std::pair<D, const char*>, 8> DEPENDENCY_NAMES{{
    {D::Available, "Available"},
    {D::UnavailableDisabled, "UnavailableDisabled"},
    {D::UnavailableInvalid, "UnavailableInvalid"},
    {D::UnavailableMissing, "UnavailableMissing"},
    {D::UnavailablePermission, "UnavailablePermission"},
    {D::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {D::UnavailableUpdating, "UnavailableUpdating"},
    {D::UnavailableOther, "UnavailableOther"},
}};

using C = ConsentStatus;
constexpr std::array<std::pair<C, const char*>, 4> CONSENT_NAMES{{
    {C::Unknown, "Unknown"},
    {C::NotRequired, "NotRequired"},
    {C::Required, "Required"},
    {C::Obtained, "Obtained"},
}};

using G = DebugGeography;
constexpr std::array<std::pair<G, const char*>, 3> GEOGRAPHY_NAMES{{
    {G::Disabled, "Disabled"},
    {G::EEA, "EEA"},
    {G::NotEEA, "NotEEA"},
}};

using U = UpdateAvailability;
constexpr std::array<std::pair<U, const char*>, 4> AVAILABILITY_NAMES{{
    {U::Unknown, "Unknown"},
    {U::UpdateNotAvailable, "UpdateNotAvailable"},
    {U::UpdateAvailable, "UpdateAvailable"},
    {U::DeveloperTriggeredUpdateInProgress, "DeveloperTriggeredUpdateInProgress"},
}};

using T = AppUpdateType;
constexpr std::array<std::pair<T, const char*>, 2> TYPE_NAMES{{{T::Flexible, "Flexible"}, {T::Immediate, "Immediate"}}};

using A = AppUpdateErrorCode;
// Several names here also exist in the review table with other numbers: ErrorPlayStoreNotFound is
// 8 here and 3 there. Convert through the enum's own table and do not cast between the two.
constexpr std::array<std::pair<A, const char*>, 15> UPDATE_ERROR_NAMES{{
    {A::NoError, "NoError"},
    {A::ErrorUnknown, "ErrorUnknown"},
    {A::ErrorApiNotAvailable, "ErrorApiNotAvailable"},
    {A::ErrorInvalidRequest, "ErrorInvalidRequest"},
    {A::ErrorInstallUnavailable, "ErrorInstallUnavailable"},
    {A::ErrorInstallNotAllowed, "ErrorInstallNotAllowed"},
    {A::ErrorDownloadNotPresent, "ErrorDownloadNotPresent"},
    {A::ErrorInstallInProgress, "ErrorInstallInProgress"},
    {A::ErrorPlayStoreNotFound, "ErrorPlayStoreNotFound"},
    {A::ErrorAppNotOwned, "ErrorAppNotOwned"},
    {A::ErrorInternalError, "ErrorInternalError"},
    {A::ErrorUserCanceled, "ErrorUserCanceled"},
    {A::ErrorUpdateUnavailable, "ErrorUpdateUnavailable"},
    {A::ErrorUpdateNotAllowed, "ErrorUpdateNotAllowed"},
    {A::ErrorUpdateInProgress, "ErrorUpdateInProgress"},
}};

using R = ReviewErrorCode;
constexpr std::array<std::pair<R, const char*>, 7> REVIEW_ERROR_NAMES{{
    {R::NoError, "NoError"},
    {R::ErrorUnknown, "ErrorUnknown"},
    {R::ErrorApiNotAvailable, "ErrorApiNotAvailable"},
    {R::ErrorPlayStoreNotFound, "ErrorPlayStoreNotFound"},
    {R::ErrorInternalError, "ErrorInternalError"},
    {R::ErrorInvalidRequest, "ErrorInvalidRequest"},
    {R::ErrorPlayReviewInfoInvalid, "ErrorPlayReviewInfoInvalid"},
}};

}  // namespace

// The argument's type picks the overload and with it the table.
std::string ToString(DependencyStatus value) { return NameIn(DEPENDENCY_NAMES, value); }
std::string ToString(ConsentStatus value) { return NameIn(CONSENT_NAMES, value); }
std::string ToString(DebugGeography value) { return NameIn(GEOGRAPHY_NAMES, value); }
std::string ToString(UpdateAvailability value) { return NameIn(AVAILABILITY_NAMES, value); }
std::string ToString(AppUpdateType value) { return NameIn(TYPE_NAMES, value); }
std::string ToString(AppUpdateErrorCode value) { return NameIn(UPDATE_ERROR_NAMES, value); }
std::string ToString(ReviewErrorCode value) { return NameIn(REVIEW_ERROR_NAMES, value); }

// Functions cannot be overloaded on their return type, so the caller names the enum, as in
// FromString<ConsentStatus>(name). The header gives the general template no body, so an enum
// without a specialization here fails at link time.
template <>
std::optional<DependencyStatus> FromString<DependencyStatus>(std::string_view name) {
    return ValueIn(DEPENDENCY_NAMES, name);
}
template <>
std::optional<ConsentStatus> FromString<ConsentStatus>(std::string_view name) {
    return ValueIn(CONSENT_NAMES, name);
}
template <>
std::optional<DebugGeography> FromString<DebugGeography>(std::string_view name) {
    return ValueIn(GEOGRAPHY_NAMES, name);
}
template <>
std::optional<UpdateAvailability> FromString<UpdateAvailability>(std::string_view name) {
    return ValueIn(AVAILABILITY_NAMES, name);
}
template <>
std::optional<AppUpdateType> FromString<AppUpdateType>(std::string_view name) {
    return ValueIn(TYPE_NAMES, name);
}
template <>
std::optional<AppUpdateErrorCode> FromString<AppUpdateErrorCode>(std::string_view name) {
    return ValueIn(UPDATE_ERROR_NAMES, name);
}
template <>
std::optional<ReviewErrorCode> FromString<ReviewErrorCode>(std::string_view name) {
    return ValueIn(REVIEW_ERROR_NAMES, name);
}

}  // namespace sdk
