// A routine that can be suspended at a request. It lets the solver's methods be written as the
// plain loops they are, although they return to the caller for every residual.
#pragma once

#include <coroutine>
#include <exception>
#include <type_traits>
#include <utility>

namespace bvp {

/// The result type of a coroutine that starts when it is awaited; `co_await` gives its
/// `co_return` value, or throws what it threw. Its reference arguments must outlive it.
template <class Result>
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct ReturnToCaller : std::suspend_always {
        std::coroutine_handle<> await_suspend(Handle ended) const noexcept {
            return ended.promise().caller;
        }
    };

    template <class Value>
    struct Returns {
        Value value{};
        void return_value(Value result) { value = std::move(result); }
    };
    struct ReturnsNothing {
        void return_void() {}
    };

    struct promise_type
        : std::conditional_t<std::is_void_v<Result>, ReturnsNothing, Returns<Result>> {
        std::coroutine_handle<> caller = std::noop_coroutine();
        std::exception_ptr failure;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        ReturnToCaller final_suspend() noexcept { return {}; }
        void unhandled_exception() { failure = std::current_exception(); }
    };

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle handle() const { return handle_; }

    /// What the ended routine returned.
    Result result() const {
        if (handle_.promise().failure) std::rethrow_exception(handle_.promise().failure);
        if constexpr (!std::is_void_v<Result>) return std::move(handle_.promise().value);
    }

    bool await_ready() const { return false; }
    Handle await_suspend(std::coroutine_handle<> caller) {
        handle_.promise().caller = caller;
        return handle_;
    }
    Result await_resume() const { return result(); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}

    Handle handle_;
};

}  // namespace bvp
