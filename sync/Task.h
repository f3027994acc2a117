#pragma once
// Asynchronous work written as C++ coroutines, without an event loop of its own. A Task runs when
// it is awaited (or started at the top); a co_await on a Qt signal (a reply's finished, a keychain
// job's finished, a dialog's finished) hands the thread back to the event loop until the signal
// comes. Destroying a Task that has not ended ends its work where it waits: every coroutine it
// awaits is destroyed with its locals, and with them the requests and jobs they wait for.
#include <QEventLoop>
#include <QObject>
#include <QPointer>

#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace carddav {

template <class T = void> class Task;

namespace detail {

struct PromiseBase {
    std::coroutine_handle<> continuation; // the coroutine awaiting this one
    std::function<void()> whenDone;       // at the top: told once the work has ended
    std::exception_ptr error;

    struct Final {
        bool await_ready() const noexcept { return false; }
        template <class Promise> std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> h) const noexcept
        {
            PromiseBase &p = h.promise();
            if (p.continuation)
                return p.continuation;
            if (p.whenDone)
                p.whenDone();
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    std::suspend_always initial_suspend() const noexcept { return {}; }
    Final final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }
    void rethrow() const
    {
        if (error)
            std::rethrow_exception(error);
    }
};

template <class T> struct Promise : PromiseBase {
    std::optional<T> value;
    Task<T> get_return_object() noexcept;
    template <class U> void return_value(U &&v) { value.emplace(std::forward<U>(v)); }
    T take()
    {
        rethrow();
        return std::move(*value);
    }
};

template <> struct Promise<void> : PromiseBase {
    Task<void> get_return_object() noexcept;
    void return_void() const noexcept {}
    void take() const { rethrow(); }
};

} // namespace detail

template <class T> class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle handle) : m_handle(handle) {}
    Task(Task &&other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Task &operator=(Task &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Task(const Task &) = delete;
    Task &operator=(const Task &) = delete;
    ~Task() { reset(); }

    // Awaited: runs it, and goes on with its value (or its exception) once it has ended.
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept
    {
        m_handle.promise().continuation = awaiting;
        return m_handle;
    }
    T await_resume() { return m_handle.promise().take(); }

    // At the top (an event loop's handler): runs it up to its first wait; whenDone is called
    // once it has ended, whether by success or by an exception (result() gives either).
    void start(const std::function<void()> &whenDone = {})
    {
        m_handle.promise().whenDone = whenDone;
        m_handle.resume();
    }
    // No work (default-constructed, moved from) counts as done.
    bool done() const noexcept { return !m_handle || m_handle.done(); }
    T result() { return m_handle.promise().take(); }
    void reset() noexcept
    {
        if (m_handle)
            std::exchange(m_handle, {}).destroy();
    }

private:
    Handle m_handle;
};

namespace detail {
template <class T> Task<T> Promise<T>::get_return_object() noexcept
{
    return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}
inline Task<void> Promise<void>::get_return_object() noexcept
{
    return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}

// Receives the awaited signal and resumes the coroutine from the event loop, never inside the
// emission: the sender may be deleted by the code that goes on.
class Waiter : public QObject {
public:
    std::coroutine_handle<> handle;
};
} // namespace detail

// co_await signalled(reply, &QNetworkReply::finished): resumes once the signal has come. begin
// runs once the signal is connected (a keychain job that may answer at once is started there).
template <class Sender, class Signal> class SignalAwaiter {
public:
    SignalAwaiter(Sender *sender, Signal signal, std::function<void()> begin)
        : m_sender(sender), m_signal(signal), m_begin(std::move(begin))
    {
    }
    SignalAwaiter(const SignalAwaiter &) = delete;
    SignalAwaiter &operator=(const SignalAwaiter &) = delete;
    ~SignalAwaiter()
    {
        if (!m_waiter)
            return;
        if (m_waiter->handle)
            delete m_waiter.data(); // never came: the work was abandoned while it waited
        else
            m_waiter->deleteLater(); // came: this runs inside its delivery
    }
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h)
    {
        m_waiter = new detail::Waiter;
        m_waiter->handle = h;
        detail::Waiter *waiter = m_waiter;
        QObject::connect(
            m_sender, m_signal, waiter,
            [waiter] {
                if (const std::coroutine_handle<> resumed = std::exchange(waiter->handle, {}))
                    resumed.resume();
            },
            Qt::QueuedConnection);
        if (m_begin)
            m_begin();
    }
    void await_resume() const noexcept {}

private:
    Sender *m_sender;
    Signal m_signal;
    std::function<void()> m_begin;
    QPointer<detail::Waiter> m_waiter;
};

template <class Sender, class Signal>
SignalAwaiter<Sender, Signal> signalled(Sender *sender, Signal signal, std::function<void()> begin = {})
{
    return SignalAwaiter<Sender, Signal>(sender, signal, std::move(begin));
}

// Runs the work to its end in an event loop of its own, for a caller that has nothing else to do
// meanwhile (the command line, tests, benchmarks). A window never does this: it awaits the work.
template <class T> T runToEnd(Task<T> task)
{
    QEventLoop loop;
    task.start([&loop] { loop.quit(); });
    if (!task.done())
        loop.exec();
    return task.result();
}

} // namespace carddav
