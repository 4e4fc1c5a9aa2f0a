/*
 * An in-memory form and its controls, implementing the interfaces that SaveFormState and
 * RestoreFormState walk. A test builds a FakeForm, adds controls through Add with preset values,
 * and hands it to the store. The store reads through the getters and Get and writes through the
 * setters and Set, and every write leaves a trace (calls on the form, sets on a control) whose
 * order the test can check. Public fields let a test set geometry, window state, item counts and
 * refusal directly.
 */
#pragma once

// A form and controls in memory for the form-state store's walk: every Set is
// recorded, and a control can be told to refuse values.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "settings/form_state.h"

namespace cadenzor::testing {

class FakeControl : public FormStateControl {
public:
    FakeControl(std::string kind, std::string name, std::optional<int> index = std::nullopt)
        : kind_(std::move(kind)), name_(std::move(name)), index_(index) {}

    std::string Kind() const override { return kind_; }
    std::string Name() const override { return name_; }
    std::optional<int> Index() const override { return index_; }
    int ItemCount() const override { return itemCount; }

    // A property never stored reads as empty text; a fresh control's Get("Text", 0) therefore
    // returns "".
    PropertyValue Get(std::string_view property, int item) const override {
        auto it = values.find(KeyOf(property, item));
        return it == values.end() ? PropertyValue(std::string()) : it->second;
    }
    bool Set(std::string_view property, const PropertyValue& value, int item) override {
        // A refusing control returns false before storing or recording anything, so both its
        // values and its sets stay as they were.
        if (refuses) return false;
        values[KeyOf(property, item)] = value;
        sets.push_back(KeyOf(property, item));
        return true;
    }

    // Item 0 is the bare property name and any other item gets "#n" appended: ("ColumnWidth", 2)
    // gives "ColumnWidth#2". Tests fill values under these same keys.
    static std::string KeyOf(std::string_view property, int item) {
        return item == 0 ? std::string(property) : std::string(property) + "#" + std::to_string(item);
    }

    std::map<std::string, PropertyValue> values;
    std::vector<std::string> sets;  // properties set, in order
    // The number of items (list columns, bar bands) ItemCount reports; items are numbered from 1
    // in the tests.
    int itemCount = 0;
    bool refuses = false;

private:
    std::string kind_;
    std::string name_;
    std::optional<int> index_;
};

class FakeForm : public FormStateForm {
public:
    explicit FakeForm(std::string name) : name_(std::move(name)) {}

    std::string Name() const override { return name_; }
    double Left() const override { return left; }
    double Top() const override { return top; }
    double Width() const override { return width; }
    double Height() const override { return height; }
    void SetLeft(double twips) override {
        left = twips;
        calls.push_back("Left");
    }
    void SetTop(double twips) override {
        top = twips;
        calls.push_back("Top");
    }
    void SetWidth(double twips) override {
        width = twips;
        calls.push_back("Width");
    }
    void SetHeight(double twips) override {
        height = twips;
        calls.push_back("Height");
    }
    FormWindowState WindowState() const override { return state; }
    void Maximise() override {
        state = FormWindowState::Maximised;
        calls.push_back("Maximise");
    }
    std::string Tag() const override { return tag; }
    void SetTag(const std::string& text) override {
        tag = text;
        calls.push_back("Tag");
    }
    // The pointers are borrowed from the unique_ptrs in controls and stay valid as long as the
    // form lives.
    std::vector<FormStateControl*> Controls() override {
        std::vector<FormStateControl*> result;
        for (auto& c : controls) result.push_back(c.get());
        return result;
    }

    // The returned reference stays valid after later Adds, because the vector moves only the
    // unique_ptrs and not the controls.
    FakeControl& Add(std::string kind, std::string name, std::optional<int> index = std::nullopt) {
        controls.push_back(std::make_unique<FakeControl>(std::move(kind), std::move(name), index));
        return *controls.back();
    }

    double left = 0, top = 0, width = 0, height = 0;
    FormWindowState state = FormWindowState::Normal;
    std::string tag;
    std::vector<std::unique_ptr<FakeControl>> controls;
    // Maximise and SetTag are recorded here as well, so a test can check where they fall among the
    // geometry setters.
    std::vector<std::string> calls;  // geometry setters, in order

private:
    std::string name_;
};

}  // namespace cadenzor::testing
