#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sdk {

// Status of the analytics client's dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther
};

// The consent SDK's view of whether the player must be asked (Required is 2).
enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

// Where the consent SDK pretends the device is, for testing.
enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };

// Whether the store has a newer version of the game.
enum class UpdateAvailability {
    Unknown = 0,
    UpdateNotAvailable = 1,
    UpdateAvailable = 2,
    DeveloperTriggeredUpdateInProgress = 3
};

enum class AppUpdateType { Flexible = 0, Immediate = 1 };

// Result of an in-app update request; zero is no error.
enum class AppUpdateErrorCode {
    NoError = 0,
    ErrorUnknown = 1,
    ErrorApiNotAvailable = 2,
    ErrorInvalidRequest = 3,
    ErrorInstallUnavailable = 4,
    ErrorInstallNotAllowed = 5,
    ErrorDownloadNotPresent = 6,
    ErrorInstallInProgress = 7,
    ErrorPlayStoreNotFound = 8,
    ErrorAppNotOwned = 9,
    ErrorInternalError = 10,
    ErrorUserCanceled = 11,
    ErrorUpdateUnavailable = 12,
    ErrorUpdateNotAllowed = 13,
    ErrorUpdateInProgress = 14
};

// Result of an in-app review request; zero is no error.
enum class ReviewErrorCode {
    NoError = 0,
    ErrorUnknown = 1,
    ErrorApiNotAvailable = 2,
    ErrorPlayStoreNotFound = 3,
    ErrorInternalError = 4,
    ErrorInvalidRequest = 5,
    ErrorPlayReviewInfoInvalid = 6
};

// The names the services give their values, as they appear in log lines and settings.
std::string ToString(DependencyStatus value);
std::string ToString(ConsentStatus value);
std::string ToString(DebugGeography value);
std::string ToString(UpdateAvailability value);
std::string ToString(AppUpdateType value);
std::string ToString(AppUpdateErrorCode value);
std::string ToString(ReviewErrorCode value);

// The value of a name, or nothing for a name the service does not have.
template <typename E>
std::optional<E> FromString(std::string_view name);

template <>
std::optional<DependencyStatus> FromString<DependencyStatus>(std::string_view name);
template <>
std::optional<ConsentStatus> FromString<ConsentStatus>(std::string_view name);
template <>
std::optional<DebugGeography> FromString<DebugGeography>(std::string_view name);
template <>
std::optional<UpdateAvailability> FromString<UpdateAvailability>(std::string_view name);
template <>
std::optional<AppUpdateType> FromString<AppUpdateType>(std::string_view name);
template <>
std::optional<AppUpdateErrorCode> FromString<AppUpdateErrorCode>(std::string_view name);
template <>
std::optional<ReviewErrorCode> FromString<ReviewErrorCode>(std::string_view name);

}  // namespace sdk
