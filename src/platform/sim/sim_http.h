#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/http.h"

// Web servers of the simulated machine: each address answers with a scripted body (or fails)
// after a scripted number of seconds, which is what the reply reports as its transfer time; the
// real clock does not move. Safe to use from several threads, as the real client is.
class SimHttp : public Http {
public:
    struct Page {
        std::string body;
        double seconds = 0.01;
        bool fails = false; // unreachable, a status other than 2xx, too long, timed out
    };

    std::unique_ptr<HttpClient> NewClient(const HttpLimits& limits) override;

    void serve(const std::string& url, Page page) {
        std::lock_guard<std::mutex> lock(mutex);
        pages[url] = std::move(page);
    }
    std::vector<std::string> requests() {
        std::lock_guard<std::mutex> lock(mutex);
        return requested;
    }
    int count(const std::string& url) {
        std::lock_guard<std::mutex> lock(mutex);
        int n = 0;
        for (const std::string& r : requested)
            n += r == url;
        return n;
    }

    std::mutex mutex;
    std::map<std::string, Page> pages;   // an address not listed cannot be reached
    std::vector<std::string> requested;  // every Get, in order
    int clientsAlive = 0;
    int aborts = 0;
    HttpLimits lastLimits;
    // Called on the fetching thread before each answer (a test waits or counts there).
    std::function<void(const std::string& url)> onGet;
};

class SimHttpClient : public HttpClient {
public:
    explicit SimHttpClient(SimHttp& owner) : owner_(owner) {
        std::lock_guard<std::mutex> lock(owner_.mutex);
        ++owner_.clientsAlive;
    }
    ~SimHttpClient() override {
        std::lock_guard<std::mutex> lock(owner_.mutex);
        --owner_.clientsAlive;
    }
    HttpReply Get(const std::string& url) override {
        if (owner_.onGet)
            owner_.onGet(url);
        std::lock_guard<std::mutex> lock(owner_.mutex);
        if (aborted_)
            throw std::runtime_error("The transfer was aborted");
        owner_.requested.push_back(url);
        auto it = owner_.pages.find(url);
        if (it == owner_.pages.end() || it->second.fails)
            throw std::runtime_error("Cannot fetch " + url);
        return {it->second.body, it->second.seconds};
    }
    void Abort() override {
        aborted_ = true;
        std::lock_guard<std::mutex> lock(owner_.mutex);
        ++owner_.aborts;
    }

private:
    SimHttp& owner_;
    std::atomic<bool> aborted_{false};
};

inline std::unique_ptr<HttpClient> SimHttp::NewClient(const HttpLimits& limits) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        lastLimits = limits;
    }
    return std::make_unique<SimHttpClient>(*this);
}
