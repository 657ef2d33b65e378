/*
 * Fetches web pages with blocking GET requests through libcurl and returns each body with the
 * seconds its transfer took. A client keeps one curl handle per calling thread, set up on that
 * thread's first request and reused afterwards, so several threads can fetch through one client at
 * once. During a transfer libcurl calls back into the client, which collects the body, enforces
 * the size limit and checks a shared abort flag. Failures reach the caller as exceptions, never as
 * a partial reply.
 */
#include <atomic>
#include <chrono>
#include <curl/curl.h>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/linux/linux_services.h"
#include "text/text_values.h"

namespace {

bool isWebAddress(const std::string& url) {
    const std::string lower = lowerCase(url.substr(0, 8));
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

class CurlClient : public HttpClient {
public:
    explicit CurlClient(const HttpLimits& limits) : limits_(limits) {}
    // No thread may still be inside Get here, since its handle would be freed under it.
    ~CurlClient() override {
        for (auto& [thread, handle] : handles_)
            curl_easy_cleanup(handle);
    }
    CurlClient(const CurlClient&) = delete;
    CurlClient& operator=(const CurlClient&) = delete;

    HttpReply Get(const std::string& url) override {
        if (!isWebAddress(url))
            throw std::runtime_error("Only http and https addresses can be fetched: " + url);
        if (aborted_)
            throw std::runtime_error("The transfer was aborted");
        CURL* h = handleOfThisThread();
        // Lives only for this call, so the reused handle must be pointed at the new one before
        // every transfer.
        Transfer t{this, {}, false};
        curl_easy_setopt(h, CURLOPT_URL, url.c_str());
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
        const auto start = std::chrono::steady_clock::now();
        CURLcode rc = curl_easy_perform(h);
        const auto end = std::chrono::steady_clock::now();
        // The causes set by the callbacks are tested before rc, because stopping a transfer from a
        // callback also makes rc an error, and its general text would hide the real reason.
        if (t.tooLong)
            throw std::runtime_error("The reply from " + url + " is too long");
        if (aborted_)
            throw std::runtime_error("The transfer was aborted");
        if (rc != CURLE_OK)
            throw std::runtime_error("Cannot fetch " + url + ": " + curl_easy_strerror(rc));
        long status = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        // Redirects are followed, so this is the status of the last answer.
        if (status < 200 || status > 299)
            throw std::runtime_error("The server answered " + std::to_string(status) + " for " + url);
        return {std::move(t.body), std::chrono::duration<double>(end - start).count()};
    }

    // The flag is never cleared: running transfers end and every later Get on this client throws.
    void Abort() override { aborted_ = true; }

private:
    struct Transfer {
        CurlClient* client;
        std::string body;
        bool tooLong;
    };

    static size_t onData(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        // With a limit of 1000 and 900 bytes held, a block of 100 is accepted and one of 101 is
        // refused whole.
        if (int64_t(t->body.size() + n) > t->client->limits_.maxBytes) {
            t->tooLong = true;
            return 0; // ends the transfer
        }
        t->body.append(data, n);
        return n;
    }
    // Called often during a transfer (at least once a second while it waits): a nonzero answer
    // ends it, which is how another thread aborts it.
    static int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<Transfer*>(user)->client->aborted_ ? 1 : 0;
    }

    // One connection per thread: a libcurl handle must never be used by two threads at once.
    CURL* handleOfThisThread() {
        // Guards the map alone; it is released before the transfer, so threads don't wait for each
        // other's downloads.
        std::lock_guard<std::mutex> lock(mutex_);
        CURL*& h = handles_[std::this_thread::get_id()];
        if (h)
            return h;
        h = curl_easy_init();
        // The null entry stays in the map, so the thread's next call tries again.
        if (!h)
            throw std::runtime_error("The HTTP client cannot start");
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L); // timeouts without signals: threads are used
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(limits_.connectMs));
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(limits_.totalMs));
        // Refuses a reply by its declared length; onData counts the bytes that really arrive.
        curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits_.maxBytes));
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &CurlClient::onData);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &CurlClient::onProgress);
        // Without this libcurl never calls onProgress, and Abort could not end a running transfer.
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h, CURLOPT_USERAGENT, "Velocitrone");
        return h;
    }

    HttpLimits limits_;
    std::atomic<bool> aborted_{false};
    std::mutex mutex_;
    std::map<std::thread::id, CURL*> handles_;
};

class CurlHttp : public Http {
public:
    CurlHttp() {
        // Static, so the process-wide setup runs once however many objects are made.
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    }
    std::unique_ptr<HttpClient> NewClient(const HttpLimits& limits) override {
        return std::make_unique<CurlClient>(limits);
    }
};

} // namespace

std::unique_ptr<Http> makeLinuxHttp() {
    return std::make_unique<CurlHttp>();
}
