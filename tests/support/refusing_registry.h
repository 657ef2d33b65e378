/*
 * Wraps a registry so that a test can make changes to one key fail and see which changes were
 * tried, in order. OpenKey opens the inner key and hands it out inside a LoggedKey, which passes
 * reads straight on and sends changes through one common helper. The keys write to the log of the
 * registry that opened them, so they must not outlive it.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/registry.h"

// The simulated registry with one key whose writes the system refuses (as sysctl does when its
// settings cannot be kept). Every change asked of any key is logged, refused or not.
class RefusingRegistry : public Registry {
public:
    // The path is compared letter for letter and without its root, so a test has to spell it as
    // the caller does.
    RefusingRegistry(std::unique_ptr<Registry> inner, std::string refusingPath)
        : inner_(std::move(inner)), refusingPath_(std::move(refusingPath)) {}

    std::unique_ptr<RegistryKey> OpenKey(RegRoot root, const std::string& path, RegAccess access,
                                         bool create) override {
        auto key = inner_->OpenKey(root, path, access, create);
        if (!key)
            return nullptr;
        // refuse is read when the key is opened; switching it later affects only keys opened after
        // that.
        return std::make_unique<LoggedKey>(std::move(key), path == refusingPath_ && refuse, log);
    }

    bool refuse = true;
    std::vector<std::string> log;

private:
    class LoggedKey : public RegistryKey {
    public:
        LoggedKey(std::unique_ptr<RegistryKey> k, bool refusing, std::vector<std::string>& log)
            : k_(std::move(k)), refusing_(refusing), log_(log) {}
        std::string CurrentPath() const override { return k_->CurrentPath(); }
        std::vector<std::string> GetValueNames() override { return k_->GetValueNames(); }
        RegDataType GetDataType(const std::string& n) override { return k_->GetDataType(n); }
        std::optional<std::string> ReadString(const std::string& n) override { return k_->ReadString(n); }
        std::optional<uint32_t> ReadInteger(const std::string& n) override { return k_->ReadInteger(n); }
        bool WriteString(const std::string& n, const std::string& v) override {
            return change("set " + n + "=" + v, [&] { return k_->WriteString(n, v); });
        }
        bool WriteInteger(const std::string& n, uint32_t v) override {
            return change("set " + n + "=" + std::to_string(v), [&] { return k_->WriteInteger(n, v); });
        }
        bool DeleteValue(const std::string& n) override {
            return change("delete " + n, [&] { return k_->DeleteValue(n); });
        }

    private:
        // Logs first, then stops at refusing_ without calling f, so a refused change never reaches
        // the inner key. An entry such as "set A=2" without the suffix says only that the change
        // was passed on; the inner key may still return false.
        template <class F> bool change(const std::string& what, F f) {
            log_.push_back(what + (refusing_ ? " (refused)" : ""));
            return !refusing_ && f();
        }
        std::unique_ptr<RegistryKey> k_;
        bool refusing_;
        std::vector<std::string>& log_;
    };
    std::unique_ptr<Registry> inner_;
    std::string refusingPath_;
};
