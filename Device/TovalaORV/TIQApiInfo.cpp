// The TIQ information functions of the set-up device: they check their
// arguments and hand everything else to the device-information reader.
#include "CTIQDevInfo.h"
#include "CTIQHandle.h"
#include "CTIQHandleRegistry.h"
#include "TIQ.h"

namespace {

// The device-information reader of a handle, or the status that the
// function answers without one.
ELurStatus info_of(TIQHandle handle, const void *out, CTIQDevInfo **info)
{
    // The out pointer is only compared with null, never written or read, so one helper serves
    // every record type and also the job ID of TIQCancelJob.
    CTIQHandle *known = CTIQHandleRegistry::find(handle);
    if (known == nullptr || out == nullptr)
        return kLurBadArgument;
    *info = known->device_info();
    // A known handle whose reader does not exist yet gives kLurNotInitialized, and the caller's
    // count or record stays untouched.
    return *info == nullptr ? kLurNotInitialized : kLurOk;
}

// Every counting function has the same form; so has every copying one.
template <ELurStatus (CTIQDevInfo::*Count)(int32_t *)> int32_t count_records(TIQHandle handle, int32_t *count)
{
    // Count is a template argument, so each exported function is bound to its reader method at
    // compile time. It is a non-const member, so counting may change the reader's state, whereas
    // the Copy methods below are const.
    CTIQDevInfo *info = nullptr;
    ELurStatus status = info_of(handle, count, &info);
    // The member call is made only on kLurOk; with any other status info may still be null.
    return status != kLurOk ? status : (info->*Count)(count);
}

// T is named explicitly by the callers and must agree with the record type of Copy, so pairing a
// record with the wrong reader method does not compile.
template <class T, ELurStatus (CTIQDevInfo::*Copy)(int32_t, T *) const>
int32_t copy_record(TIQHandle handle, int32_t index, T *record)
{
    CTIQDevInfo *info = nullptr;
    ELurStatus status = info_of(handle, record, &info);
    // The index is not range-checked here; a negative or too large one reaches the reader method,
    // whose status is returned as it is.
    return status != kLurOk ? status : (info->*Copy)(index, record);
}

}  // namespace

TIQ_API int32_t TIQ_CALL TIQGetNumberOfStorageInfo(TIQHandle handle, int32_t *count)
{
    return count_records<&CTIQDevInfo::get_number_of_storage_info>(handle, count);
}

TIQ_API int32_t TIQ_CALL TIQGetStorageInfo(TIQHandle handle, int32_t index, TIQStorageInfo *record)
{
    return copy_record<TIQStorageInfo, &CTIQDevInfo::get_storage_info>(handle, index, record);
}

TIQ_API int32_t TIQ_CALL TIQGetNumberOfDeviceInfo(TIQHandle handle, int32_t *count)
{
    return count_records<&CTIQDevInfo::get_number_of_device_info>(handle, count);
}

TIQ_API int32_t TIQ_CALL TIQGetDeviceInfo(TIQHandle handle, int32_t index, TIQDeviceInfo *record)
{
    return copy_record<TIQDeviceInfo, &CTIQDevInfo::get_device_info>(handle, index, record);
}

// There is one printer record and no index, so neither template fits and the reader method is
// called directly.
TIQ_API int32_t TIQ_CALL TIQGetPrinterInfo(TIQHandle handle, TIQPrinterInfo *record)
{
    CTIQDevInfo *info = nullptr;
    ELurStatus status = info_of(handle, record, &info);
    return status != kLurOk ? status : info->get_printer_info(record);
}

TIQ_API int32_t TIQ_CALL TIQGetNumberOfInputTrayInfo(TIQHandle handle, int32_t *count)
{
    return count_records<&CTIQDevInfo::get_number_of_input_tray_info>(handle, count);
}

// The Ex form has its own counting method and its own record type, apart from the plain tray
// functions, so a count from one form should not be used to index the other.
TIQ_API int32_t TIQ_CALL TIQGetNumberOfInputTrayInfoEx(TIQHandle handle, int32_t *count)
{
    return count_records<&CTIQDevInfo::get_number_of_input_tray_info_ex>(handle, count);
}

TIQ_API int32_t TIQ_CALL TIQGetInputTrayInfo(TIQHandle handle, int32_t index, TIQInputTrayInfo *record)
{
    return copy_record<TIQInputTrayInfo, &CTIQDevInfo::get_input_tray_info>(handle, index, record);
}

TIQ_API int32_t TIQ_CALL TIQGetInputTrayInfoEx(TIQHandle handle, int32_t index, TIQInputTrayInfoEx *record)
{
    return copy_record<TIQInputTrayInfoEx, &CTIQDevInfo::get_input_tray_info_ex>(handle, index, record);
}

TIQ_API int32_t TIQ_CALL TIQGetNumberOfOutputTrayInfo(TIQHandle handle, int32_t *count)
{
    return count_records<&CTIQDevInfo::get_number_of_output_tray_info>(handle, count);
}

TIQ_API int32_t TIQ_CALL TIQGetOutputTrayInfo(TIQHandle handle, int32_t index, TIQOutputTrayInfo *record)
{
    return copy_record<TIQOutputTrayInfo, &CTIQDevInfo::get_output_tray_info>(handle, index, record);
}

TIQ_API int32_t TIQ_CALL TIQGetNumberOfTonerInfo(TIQHandle handle, int32_t *count)
{
    return count_records<&CTIQDevInfo::get_number_of_toner_info>(handle, count);
}

TIQ_API int32_t TIQ_CALL TIQGetTonerInfo(TIQHandle handle, int32_t index, TIQTonerInfo *record)
{
    return copy_record<TIQTonerInfo, &CTIQDevInfo::get_toner_info>(handle, index, record);
}

TIQ_API int32_t TIQ_CALL TIQGetNumberOfAlertInfo(TIQHandle handle, int32_t *count)
{
    return count_records<&CTIQDevInfo::get_number_of_alert_info>(handle, count);
}

TIQ_API int32_t TIQ_CALL TIQGetAlertInfo(TIQHandle handle, int32_t index, TIQAlertInfo *record)
{
    return copy_record<TIQAlertInfo, &CTIQDevInfo::get_alert_info>(handle, index, record);
}

TIQ_API int32_t TIQ_CALL TIQGetNumberOfJobInfo(TIQHandle handle, uint32_t which, int32_t *count)
{
    // The selection is checked before the handle's state.
    if (handle == nullptr || count == nullptr || which > TIQ_JOBS_STATE_17)
        return kLurBadArgument;
    // The extra selection argument keeps this function from using count_records, so its steps are
    // repeated here.
    CTIQDevInfo *info = nullptr;
    ELurStatus status = info_of(handle, count, &info);
    // The cast cannot change the value, as which was bounded above. Being unsigned, it also needs
    // no lower test: a caller's -1 arrives as 4294967295 and is refused by the upper bound.
    return status != kLurOk ? status : info->get_number_of_job_info(static_cast<int32_t>(which), count);
}

TIQ_API int32_t TIQ_CALL TIQGetJobInfo(TIQHandle handle, int32_t index, TIQJobInfo *record)
{
    return copy_record<TIQJobInfo, &CTIQDevInfo::get_job_info>(handle, index, record);
}

TIQ_API int32_t TIQ_CALL TIQCancelJob(TIQHandle handle, const char *jobId)
{
    CTIQDevInfo *info = nullptr;
    // The job ID takes the place of the out pointer, so a null one gives kLurBadArgument. An empty
    // ID passes this test and is left to cancel_job.
    ELurStatus status = info_of(handle, jobId, &info);
    return status != kLurOk ? status : info->cancel_job(jobId);
}

TIQ_API int32_t TIQ_CALL TIQGetCharSet(TIQHandle handle, uint32_t which, int32_t *charSet)
{
    // The range test comes before info_of, so a selection above TIQ_CHARSET_PRIVATE answers
    // kLurBadArgument even on a handle that has no reader yet, where a valid selection would
    // answer kLurNotInitialized.
    if (handle == nullptr || charSet == nullptr || which > TIQ_CHARSET_PRIVATE)
        return kLurBadArgument;
    CTIQDevInfo *info = nullptr;
    ELurStatus status = info_of(handle, charSet, &info);
    // On success charSet is left to get_char_set to fill; on an earlier failure it keeps the
    // caller's value.
    return status != kLurOk ? status : info->get_char_set(static_cast<int32_t>(which), charSet);
}
