// One sample service shared by every test of a suite: a fixture derives from
// Suite_service<Its_base> and gets the service started before the suite's first test,
// stopped after its last, and a fresh start for each test from Service_ready().
#pragma once

#include "sample_service.h"

template <class Base>
class Suite_service : public Base {
protected:
    static void SetUpTestSuite() { service_ = new Sample_service; }
    static void TearDownTestSuite()
    {
        delete service_;
        service_ = nullptr;
    }

    // False when the service did not start; otherwise clears its faults and recorded requests.
    static bool Service_ready()
    {
        if (!service_->running())
            return false;
        service_->reset();
        return true;
    }

    static inline Sample_service *service_ = nullptr;
};
