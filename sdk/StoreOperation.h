#pragma once

#include "engine/core/AsyncOperation.h"

namespace sdk {

// A request to a store service that a routine waits on: it finishes in a later frame, on
// the main thread, with an error code (zero is none) and, on success, a result.
template <typename Result, typename ErrorCode>
class StoreOperation : public engine::AsyncOperation {
public:
    ErrorCode Error() const { return errorCode; }
    bool IsSuccessful() const { return isDone() && errorCode == ErrorCode{}; }
    const Result& GetResult() const { return result; }

    void Finish(ErrorCode code, Result value) {
        errorCode = code;
        result = std::move(value);
        Complete();
    }

private:
    ErrorCode errorCode{};
    Result result{};
};

}  // namespace sdk
