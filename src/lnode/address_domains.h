#pragma once
// The domains of the system's own addresses: the configuration's `address` statements may name
// one ("2:5020/9@fidonet"), which the record does not keep, so they are taken from the
// statements as the load reads them.

#include <map>
#include <string>

#include "config/dispatch/statement_observer.h"

/// Watches a load for `address` statements and keeps, for each zone, the domain of its first
/// address that names one.
class AddressDomains : public StatementObserver {
public:
    void statementStarts(const StatementContext&, const KeywordEntry&) override {}
    void statementEnded(const StatementContext& statement, const KeywordEntry& entry, int code) override;
    void fileIncluded(const IncludedFileState&) override {}
    void includedFileEnded(const IncludedFileState&) override {}

    /// Zone to domain.
    const std::map<unsigned, std::string>& domains() const { return domains_; }

private:
    std::map<unsigned, std::string> domains_;
};
