// The data object that carries a request on the notification channel.
#include "core/async_ui_data_object.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// {0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}
KV_DEFINE_GUID(kSomeType, 0x0A1B2C3D, 0x4E5F, 0x6071, 0x82, 0x93, 0xA4, 0xB5, 0xC6, 0xD7, 0xE8, 0xF9);
// Stands for an interface id that the object does not know.
KV_DEFINE_GUID(kOther, 0x11111111, 0x2222, 0x3333, 0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55);

// The object's reference count, seen through AddRef and Release.
ULONG RefCount(IUnknown* object) {
  // Adding first keeps the release from being the last one. A count of 1 goes to 2 and back, and
  // Release returns the 1.
  object->AddRef();
  return object->Release();
}

TEST(AsyncUIDataObjectTest, LendsCopiesOfTheRequestAndTheType) {
  // Four characters and a terminator at 2 bytes each make the 10 bytes expected below.
  std::vector<BYTE> request = {'<', 0, 'a', 0, '/', 0, '>', 0, 0, 0};
  GUID type = kSomeType;
  auto* object = new CAsyncUIDataObject(request.data(), static_cast<ULONG>(request.size()), type);
  ASSERT_EQ(object->Status(), S_OK);
  // The caller's buffers may go away once the object is built.
  std::fill(request.begin(), request.end(), BYTE{0xEE});
  // With both originals overwritten, the comparisons below can only succeed on copies held by the
  // object.
  type = GUID_NULL;

  BYTE* data = nullptr;
  ULONG size = 0;
  PrintAsyncNotificationType* lent_type = nullptr;
  ASSERT_EQ(object->AcquireData(&data, &size, &lent_type), S_OK);
  ASSERT_EQ(size, 10u);
  const BYTE expected[] = {'<', 0, 'a', 0, '/', 0, '>', 0, 0, 0};
  EXPECT_EQ(std::memcmp(data, expected, sizeof(expected)), 0);
  ASSERT_NE(lent_type, nullptr);
  EXPECT_TRUE(IsEqualGUID(*lent_type, kSomeType));
  EXPECT_EQ(object->ReleaseData(), S_OK);
  EXPECT_EQ(object->Release(), 0u);
}

TEST(AsyncUIDataObjectTest, AnEmptyRequestLendsNoData) {
  // Size 0 and size 8 must behave alike: the null pointer decides, so the object must not try to
  // copy 8 bytes from it.
  for (ULONG size : {0u, 8u}) {
    SCOPED_TRACE(size);
    // A null request with a size is empty as well.
    auto* object = new CAsyncUIDataObject(nullptr, size, kSomeType);
    ASSERT_EQ(object->Status(), S_OK);
    // The pointer and the size start with values that are neither null nor 0, which shows that
    // AcquireData writes both even when it has nothing to lend.
    BYTE* data = reinterpret_cast<BYTE*>(1);
    ULONG lent_size = 99;
    PrintAsyncNotificationType* type = nullptr;
    ASSERT_EQ(object->AcquireData(&data, &lent_size, &type), S_OK);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(lent_size, 0u);
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(IsEqualGUID(*type, kSomeType));
    // Gives back the reference that the acquire took. Without it the Release below would return 1
    // and the object would remain.
    object->ReleaseData();
    EXPECT_EQ(object->Release(), 0u);
  }
}

TEST(AsyncUIDataObjectTest, AcquiringHoldsAReferenceUntilReleaseData) {
  const BYTE request[] = {1, 2, 3, 4};
  auto* object = new CAsyncUIDataObject(request, sizeof(request), kSomeType);
  EXPECT_EQ(RefCount(object), 1u);

  BYTE* data = nullptr;
  ULONG size = 0;
  PrintAsyncNotificationType* type = nullptr;
  ASSERT_EQ(object->AcquireData(&data, &size, &type), S_OK);
  EXPECT_EQ(RefCount(object), 2u);
  // The lender may let go of the object while the data is lent.
  EXPECT_EQ(object->Release(), 1u);
  // The creator's reference is gone by now, so only the one taken by AcquireData keeps the bytes
  // readable.
  EXPECT_EQ(data[3], 4);
  // The last reference goes with ReleaseData, which still answers the status.
  EXPECT_EQ(object->ReleaseData(), S_OK);
}

TEST(AsyncUIDataObjectTest, AcquireWithAMissingOutPointerFailsAndHoldsNothing) {
  const BYTE request[] = {1, 2};
  auto* object = new CAsyncUIDataObject(request, sizeof(request), kSomeType);
  BYTE* data = nullptr;
  ULONG size = 0;
  PrintAsyncNotificationType* type = nullptr;
  // Each of the three calls lacks a different out-pointer, so every argument is checked on its
  // own.
  EXPECT_EQ(object->AcquireData(nullptr, &size, &type), E_INVALIDARG);
  EXPECT_EQ(object->AcquireData(&data, nullptr, &type), E_INVALIDARG);
  EXPECT_EQ(object->AcquireData(&data, &size, nullptr), E_INVALIDARG);
  // Still 1 after three failures, so a failed acquire must not be paired with ReleaseData. Such a
  // call would drop the creator's reference.
  EXPECT_EQ(RefCount(object), 1u);
  EXPECT_EQ(object->Release(), 0u);
}

TEST(AsyncUIDataObjectTest, AnswersItsTwoInterfacesOnly) {
  auto* object = new CAsyncUIDataObject(nullptr, 0, kSomeType);
  struct Case {
    const IID* iid;
    HRESULT hr;
  };
  for (const Case& c : {Case{&IID_IUnknown, S_OK}, Case{&IID_IPrintAsyncNotifyDataObject, S_OK},
                        Case{&IID_IPrintAsyncNotifyCallback, E_NOINTERFACE}, Case{&kOther, E_NOINTERFACE}}) {
    // A non-null start shows that a refused query writes null instead of leaving the pointer
    // alone.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(object->QueryInterface(*c.iid, &out), c.hr);
    if (c.hr == S_OK) {
      EXPECT_EQ(out, static_cast<IPrintAsyncNotifyDataObject*>(object));
      // The query took the count from 1 to 2, and this puts it back before the next case.
      EXPECT_EQ(object->Release(), 1u);
    } else {
      EXPECT_EQ(out, nullptr);
    }
  }
  EXPECT_EQ(object->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
  EXPECT_EQ(object->Release(), 0u);
}

// The print system calls the object through its table: AcquireData and ReleaseData
// follow the three IUnknown slots.
TEST(AsyncUIDataObjectTest, TableSlotsAreInTheInterfaceOrder) {
  const BYTE request[] = {7};
  // Held as the interface pointer, so the first word read below is the address of that interface's
  // table.
  IPrintAsyncNotifyDataObject* object = new CAsyncUIDataObject(request, sizeof(request), kSomeType);
  using Acquire = HRESULT (*)(void*, BYTE**, ULONG*, PrintAsyncNotificationType**);
  using ReleaseData = HRESULT (*)(void*);
  void** table = *reinterpret_cast<void***>(object);
  BYTE* data = nullptr;
  ULONG size = 0;
  PrintAsyncNotificationType* type = nullptr;
  ASSERT_EQ(reinterpret_cast<Acquire>(table[3])(object, &data, &size, &type), S_OK);
  // The size of the one-byte request shows that slot 3 really reached AcquireData.
  EXPECT_EQ(size, 1u);
  EXPECT_EQ(reinterpret_cast<ReleaseData>(table[4])(object), S_OK);
  // Returns 0 only if slot 4 dropped the reference that slot 3 took.
  EXPECT_EQ(object->Release(), 0u);
}

}  // namespace
